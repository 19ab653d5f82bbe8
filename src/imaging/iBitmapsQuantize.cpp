#include "imaging/iBitmapsQuantize.h"

#include "core/Exceptions.h"
#include "core/iColors.h"
#include "imaging/iBitmaps.h"
#include "imaging/iBitmapsRows.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The presence cube: 5 bits of red, 6 of green, 5 of blue.
constexpr int Axes = 3; // red, green, blue
constexpr std::array<int, Axes> CellCounts = {32, 64, 32};
constexpr int CubeCells = 32 * 64 * 32;
// A cell that belongs to no box (yet).
constexpr uint8_t Unassigned = 255;

int CellOf(int red, int green, int blue) { return (red >> 3) << 11 | (green >> 2) << 5 | blue >> 3; }
int CellOf(uint32_t color) { return CellOf(ColorRed(color), ColorGreen(color), ColorBlue(color)); }
int CellOf(const std::array<int, Axes>& cell) { return cell[0] << 11 | cell[1] << 5 | cell[2]; }

// A box of cells, each axis min..max inclusive.
struct TBox {
    std::array<int, Axes> Min {};
    std::array<int, Axes> Max {};
};

// Calls visit(cell index) for every cell of the box.
template<class Visit>
void ForEachCell(const TBox& box, Visit visit)
{
    for (int r = box.Min[0]; r <= box.Max[0]; ++r)
        for (int g = box.Min[1]; g <= box.Max[1]; ++g)
            for (int b = box.Min[2]; b <= box.Max[2]; ++b)
                visit(CellOf({r, g, b}), std::array<int, Axes> {r, g, b});
}

class TColorBoxes {
public:
    TColorBoxes(const TiBitmap& source, int colors) : marked_(CubeCells, 0)
    {
        MarkColors(source);
        TBox whole;
        for (int axis = 0; axis < Axes; ++axis)
            whole.Max[axis] = CellCounts[axis] - 1;
        Shrink(whole);
        boxes_.push_back(whole);
        while (int(boxes_.size()) < colors && SplitWidest()) {
        }
    }

    int Count() const { return int(boxes_.size()); }

    // Each box's centre, scaled to 8 bits a channel.
    uint32_t Color(int index) const
    {
        const TBox& box = boxes_[size_t(index)];
        return ColorPack(0, uint8_t((box.Min[0] + box.Max[0]) * 4), uint8_t((box.Min[1] + box.Max[1]) * 2),
                         uint8_t((box.Min[2] + box.Max[2]) * 4));
    }

    // For every cell, the index of the box holding it, or Unassigned.
    std::vector<uint8_t> CellMap() const
    {
        std::vector<uint8_t> map(CubeCells, Unassigned);
        for (size_t i = 0; i < boxes_.size(); ++i)
            ForEachCell(boxes_[i], [&](int cell, const auto&) { map[size_t(cell)] = uint8_t(i); });
        return map;
    }

private:
    void MarkColors(const TiBitmap& source)
    {
        TiRowReader reader(source, rfColor32);
        for (int32_t y = 0; y < source.Height(); ++y) {
            const uint8_t* row = reader.Read(0, y, source.Width());
            for (int32_t x = 0; x < source.Width(); ++x)
                marked_[size_t(CellOf(LoadPixel32(row + 4 * x)))] = 1;
        }
    }

    // The smallest box around the marked cells of box. An empty box becomes
    // red 32..255, green 64..255, blue 32..255: no cell lies inside it.
    void Shrink(TBox& box) const
    {
        TBox found;
        for (int axis = 0; axis < Axes; ++axis) {
            found.Min[axis] = CellCounts[axis];
            found.Max[axis] = 255;
        }
        bool any = false;
        ForEachCell(box, [&](int cell, const std::array<int, Axes>& at) {
            if (!marked_[size_t(cell)])
                return;
            for (int axis = 0; axis < Axes; ++axis) {
                found.Min[axis] = std::min(found.Min[axis], at[axis]);
                found.Max[axis] = any ? std::max(found.Max[axis], at[axis]) : at[axis];
            }
            any = true;
        });
        box = found;
    }

    // Splits the box with the longest side (the first box and axis, in the
    // order red, green, blue, on a tie) in the middle; false when no side is
    // longer than one cell.
    bool SplitWidest()
    {
        int widest = 1, boxIndex = -1, axis = 0;
        for (size_t i = 0; i < boxes_.size(); ++i)
            for (int a = 0; a < Axes; ++a)
                if (boxes_[i].Max[a] - boxes_[i].Min[a] > widest) {
                    widest = boxes_[i].Max[a] - boxes_[i].Min[a];
                    boxIndex = int(i);
                    axis = a;
                }
        if (boxIndex < 0)
            return false;
        TBox& box = boxes_[size_t(boxIndex)];
        const int middle = (box.Min[axis] + box.Max[axis]) / 2;
        TBox upper = box;
        box.Max[axis] = middle;
        upper.Min[axis] = middle + 1;
        Shrink(box);
        Shrink(upper);
        boxes_.push_back(upper);
        return true;
    }

    std::vector<uint8_t> marked_;
    std::vector<TBox> boxes_;
};

struct TPalette {
    std::vector<uint32_t> Colors;

    // The entry with the least squared red-green-blue distance, searched
    // from the last entry down (the first found wins a tie).
    uint8_t Nearest(const std::array<int, Axes>& rgb) const
    {
        int best = 0;
        int bestDistance = INT32_MAX;
        for (int i = int(Colors.size()) - 1; i >= 0; --i) {
            const uint32_t c = Colors[size_t(i)];
            const int dr = rgb[0] - ColorRed(c), dg = rgb[1] - ColorGreen(c), db = rgb[2] - ColorBlue(c);
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                bestDistance = distance;
                best = i;
            }
        }
        return uint8_t(best);
    }
};

void MapNearest(const TiBitmap& source, TiBitmap& target, const std::vector<uint8_t>& cells)
{
    TiRowReader reader(source, rfColor32);
    const int32_t width = source.Width();
    std::vector<uint8_t> indexes(static_cast<size_t>(width));
    for (int32_t y = 0; y < source.Height(); ++y) {
        const uint8_t* row = reader.Read(0, y, width);
        for (int32_t x = 0; x < width; ++x)
            indexes[size_t(x)] = cells[size_t(CellOf(LoadPixel32(row + 4 * x)))];
        WritePixelValues(target, 0, y, width, indexes.data());
    }
}

// Floyd-Steinberg: each pixel's error goes 7/16 to the next pixel of the row
// and 3/16, 5/16 and 1/16 to the pixels behind, below and ahead in the next
// row. Errors are kept in sixteenths; the rows have a spare pixel each side.
void MapDithered(const TiBitmap& source, TiBitmap& target, std::vector<uint8_t> cells, const TPalette& palette)
{
    TiRowReader reader(source, rfColor32);
    const int32_t width = source.Width();
    std::vector<uint8_t> indexes(static_cast<size_t>(width));
    std::vector<std::array<int, Axes>> current(size_t(width) + 2), next(size_t(width) + 2);
    for (int32_t y = 0; y < source.Height(); ++y) {
        const uint8_t* row = reader.Read(0, y, width);
        const int step = y % 2 == 0 ? 1 : -1;
        for (int32_t i = 0; i < width; ++i) {
            const int32_t x = step > 0 ? i : width - 1 - i;
            const uint32_t pixel = LoadPixel32(row + 4 * x);
            const int source8[Axes] = {ColorRed(pixel), ColorGreen(pixel), ColorBlue(pixel)};
            std::array<int, Axes> value {};
            for (int a = 0; a < Axes; ++a)
                value[size_t(a)] = std::clamp((source8[a] * 16 + current[size_t(x + 1)][size_t(a)]) / 16, 0, 255);
            uint8_t& cell = cells[size_t(CellOf(value[0], value[1], value[2]))];
            if (cell == Unassigned)
                cell = palette.Nearest(value);
            indexes[size_t(x)] = cell;
            const uint32_t chosen = palette.Colors[cell];
            const int chosen8[Axes] = {ColorRed(chosen), ColorGreen(chosen), ColorBlue(chosen)};
            for (int a = 0; a < Axes; ++a) {
                const int error = value[size_t(a)] - chosen8[a];
                current[size_t(x + 1 + step)][size_t(a)] += error * 7;
                next[size_t(x + 1 - step)][size_t(a)] += error * 3;
                next[size_t(x + 1)][size_t(a)] += error * 5;
                next[size_t(x + 1 + step)][size_t(a)] += error;
            }
        }
        WritePixelValues(target, 0, y, width, indexes.data());
        std::swap(current, next);
        std::fill(next.begin(), next.end(), std::array<int, Axes> {});
    }
}

int PaletteSize(TiBitmapStyle style)
{
    switch (style) {
    case ibPalette1: return 2;
    case ibPalette4: return 16;
    case ibPalette8: return 256;
    default: return 0;
    }
}

} // namespace

void Quantize(const TiBitmap& source, TiBitmap& target, int method)
{
    if (!source.Prepared())
        throw Exception("can't quantize from not prepared bitmap");
    if (target.Style() == ibNone)
        throw Exception("can't quantize to unknown style bitmap");
    const int colors = PaletteSize(target.Style());
    target.SetSize(source.Width(), source.Height());
    if (colors == 0) {
        target.CopyFrom(source);
        return;
    }
    if (method != qmNearest && method != qmDithered)
        throw Exception("unknown quantize style");

    const TColorBoxes boxes(source, colors);
    TPalette palette;
    for (int i = 0; i < boxes.Count(); ++i)
        palette.Colors.push_back(boxes.Color(i));
    for (int i = 0; i < target.ColorCount(); ++i)
        target.SetPaletteColor(i, i < boxes.Count() ? palette.Colors[size_t(i)] : 0);
    if (method == qmNearest)
        MapNearest(source, target, boxes.CellMap());
    else
        MapDithered(source, target, boxes.CellMap(), palette);
}
