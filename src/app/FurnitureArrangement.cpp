/*
 * Converts furniture arrangements between text and records, and finds the plan image nearest a
 * horizontal position. A record is six comma-separated decimal integers in the order plan, DX, DY,
 * file, index, rotation, and an arrangement joins records with '|'. ArrangementText writes the
 * form that ParseArrangement reads back. Malformed records are dropped one by one instead of
 * failing the whole text.
 */
#include "app/FurnitureArrangement.h"

#include <charconv>
#include <climits>
#include <cstdint>

namespace {

// One decimal integer filling the whole text.
bool ReadInteger(const std::string& text, size_t begin, size_t end, int& value)
{
    // An empty field is rejected.
    if (begin >= end)
        return false;
    const char* first = text.data() + begin;
    const char* last = text.data() + end;
    // from_chars takes no "+"; the records never carry one.
    const auto [stop, error] = std::from_chars(first, last, value);
    // The whole field must be consumed, so "12a" fails, and so does a value that overflows int.
    return error == std::errc() && stop == last;
}

} // namespace

bool ParseFurnitureRecord(const std::string& text, TiFurnitureRecord& record)
{
    int values[6] = {};
    size_t start = 0;
    // Exactly six fields are required. A comma after the sixth fails. Too few fields leave a later
    // field empty, for example "1,2" fails at the third.
    for (int i = 0; i < 6; ++i) {
        size_t end = text.find(',', start);
        if (end == std::string::npos)
            end = text.size();
        else if (i == 5)
            return false;
        if (!ReadInteger(text, start, end, values[i]))
            return false;
        start = end + 1;
    }
    // Only the plan and rotation are range-checked. DX, DY, File and Index take any int.
    if (values[0] < 0 || values[0] >= kFurniturePlans || values[5] < 0 || values[5] >= kFurnitureRotations)
        return false;
    record = {values[0], values[1], values[2], values[3], values[4], values[5]};
    return true;
}

TiFurnitureRecords ParseArrangement(const std::string& text)
{
    TiFurnitureRecords records;
    size_t start = 0;
    // An empty text gives no records. A trailing '|' just ends the loop, and "||" gives empty
    // pieces that fail to parse.
    while (start < text.size()) {
        size_t end = text.find('|', start);
        if (end == std::string::npos)
            end = text.size();
        TiFurnitureRecord record;
        if (ParseFurnitureRecord(text.substr(start, end - start), record))
            records.push_back(record);
        start = end + 1;
    }
    return records;
}

std::string ArrangementText(const TiFurnitureRecords& records)
{
    std::string text;
    for (const TiFurnitureRecord& r : records) {
        if (!text.empty())
            text += '|';
        const int values[6] = {r.Plan, r.DX, r.DY, r.File, r.Index, r.Rotation};
        for (int i = 0; i < 6; ++i) {
            if (i > 0)
                text += ',';
            text += std::to_string(values[i]);
        }
    }
    return text;
}

int NearestPlan(const std::vector<TiPlanSpan>& images, int x)
{
    int best = -1;
    // Returns -1 when no image has a positive width.
    int64_t bestGap = INT64_MAX;
    for (size_t i = 0; i < images.size(); ++i) {
        const TiPlanSpan& image = images[i];
        if (image.Width < 1)
            continue;
        // The right edge is computed in 64 bits so that Left + Width cannot overflow.
        const int64_t right = int64_t(image.Left) + image.Width;
        int64_t gap = 0;
        if (x < image.Left)
            gap = int64_t(image.Left) - x;
        else if (x > right)
            gap = x - right;
        // A position inside an image has a gap of 0, and ties keep the first image. For example,
        // with images [0,100] and [150,250], x = 120 has gaps 20 and 30, giving 0.
        if (gap < bestGap) {
            bestGap = gap;
            best = static_cast<int>(i);
        }
    }
    return best;
}
