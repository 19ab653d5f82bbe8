/*
 * Registers with the system each font named by a line. A "res:" line (any case) names a raw
 * resource, which is written into a private temporary folder made on first need; other lines are
 * paths resolved through the loader. Accepted files are kept in registered_ for Unload, and the
 * destructor unloads them before deleting the folder and its files. Failures are reported as
 * missing media.
 */
#include "pages/PageFonts.h"

#include "core/Files.h"
#include "core/ProblemReports.h"
#include "core/StringLists.h"
#include "core/iFunctions.h"
#include "platform/FontFiles.h"
#include "resources/RawResources.h"
#include "resources/iLoaders.h"

#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

std::string Hex(uint32_t value, int digits)
{
    char text[16];
    // %0*X pads with zeros to digits uppercase hex digits: Hex(255, 4) gives "00FF".
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

// The date stamp (days, day 1 being 1 January of the year 1) and the time
// stamp (milliseconds since midnight) of the local time now.
void TimeStamps(uint32_t& date, uint32_t& time)
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // Built from the local calendar fields, so the date is the local day and not the UTC one.
    const auto day = sys_days{year{local.tm_year + 1900} / (local.tm_mon + 1) / local.tm_mday};
    // 1 January 1970 is day 719163 of that count.
    date = uint32_t(719163 + day.time_since_epoch().count());
    const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    time = uint32_t((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) * 1000 + millis);
}

// A resource name becomes a file name inside the folder: a name that would
// reach outside it is refused.
bool PlainFileName(const std::string& name)
{
    // Rejects an empty name, ".", ".." and any name holding a slash or backslash, such as
    // "a/b.ttf".
    return !name.empty() && name != "." && name != ".." && name.find_first_of("\\/") == std::string::npos;
}

bool StartsWithResourcePrefix(const std::string& line)
{
    if (line.size() < 4)
        return false;
    std::string prefix = line.substr(0, 4);
    for (char& c : prefix)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return prefix == "res:";
}

} // namespace

TiPageFonts::~TiPageFonts()
{
    Unload();
    RemoveTemporaryFolder();
}

void TiPageFonts::Load(const TStringList& lines, TiLoader* loader)
{
    for (const std::string& line : lines.Lines()) {
        if (line.empty())
            continue;
        std::string file;
        if (StartsWithResourcePrefix(line))
            file = WriteResource(line.substr(4));
        else
            file = loader ? loader->FullPath(line) : line;
        // A refused file is reported as unusable when it exists and as missing otherwise; an empty
        // path reports the line itself.
        if (!file.empty() && AddFontResource(file) > 0)
            registered_.push_back(file);
        else
            ReportMissingMedia("font", file.empty() ? line : file,
                               FileExists(file) ? "not a font the system can use" : MissingFileReason);
    }
}

void TiPageFonts::Unload()
{
    // Removes only what Load added, so a second Unload call does nothing more.
    for (const std::string& file : registered_)
        RemoveFontResource(file);
    registered_.clear();
}

std::string TiPageFonts::WriteResource(const std::string& name)
{
    TRawResource resource;
    if (!PlainFileName(name) || !FindRawResource(name, resource))
        return {};
    const std::string& folder = TemporaryFolder();
    if (folder.empty())
        return {};
    const std::string file = folder + name;
    std::ofstream out(NativePath(file), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(resource.Data), std::streamsize(resource.Size));
    // A failed open or write yields an empty path, so Load reports the font instead of registering
    // it.
    return out ? file : std::string();
}

const std::string& TiPageFonts::TemporaryFolder()
{
    if (!folder_.empty())
        return folder_;
    const std::string base = IncludeTrailingBackslash(TempPath());
    std::mt19937 random(std::random_device{}());
    uint32_t date = 0;
    uint32_t time = 0;
    TimeStamps(date, time);
    // A folder that exists already is never used: it could be anybody's.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const std::string folder = base + Hex(random() % 65536, 4) + Hex(date, 8) + Hex(time, 8) + "\\";
        std::error_code error;
        // create_directory returns false for an existing folder, so the loop tries another random
        // prefix, up to 100 times; after that, folder_ stays empty.
        if (std::filesystem::create_directory(NativePath(folder), error)) {
            folder_ = folder;
            break;
        }
    }
    return folder_;
}

void TiPageFonts::RemoveTemporaryFolder()
{
    if (folder_.empty())
        return;
    const std::filesystem::path folder(NativePath(folder_));
    std::error_code error;
    std::filesystem::directory_iterator entry(folder, error);
    // Entries are removed one by one, with errors ignored, before the folder itself is removed.
    while (!error && entry != std::filesystem::directory_iterator()) {
        std::error_code ignored;
        std::filesystem::remove(entry->path(), ignored);
        entry.increment(error);
    }
    std::filesystem::remove(folder, error);
    // Cleared even when removal failed, so a later call does nothing.
    folder_.clear();
}
