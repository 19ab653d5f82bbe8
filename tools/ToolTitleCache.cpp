/*
 * Keeps two records for the build. The first is the product files, stored by key and index in a
 * products folder: the output's own ".titlebuild/cache" or a shared folder. The second is the
 * stamps of written data files (key, size, modification time), loaded from ".titlebuild/stamps" on
 * construction and written back by SaveStamps. A data file counts as up to date only when its
 * stamp's key matches and the file on disk still has the stamped size and time.
 */
#include "ToolTitleCache.h"

#include "ToolTitleFiles.h"
#include "core/Files.h"

#include <chrono>
#include <sstream>

namespace fs = std::filesystem;

namespace {

long long TimeOf(const fs::path& file)
{
    std::error_code error;
    return static_cast<long long>(fs::last_write_time(file, error).time_since_epoch().count());
}

} // namespace

TTitleCache::TTitleCache(const fs::path& output, const fs::path& shared)
    : output_(output), folder_(output / ".titlebuild"), products_(shared.empty() ? folder_ / "cache" : shared),
      shared_(!shared.empty())
{
    std::error_code error;
    if (!fs::exists(folder_ / "stamps", error))
        return;
    std::stringstream lines(ReadTitleFile(folder_ / "stamps"));
    std::string line;
    while (std::getline(lines, line)) {
        std::stringstream fields(line);
        TStamp stamp;
        std::string name;
        // Each line is "key size time name"; a line that does not parse is skipped.
        if (fields >> stamp.Key >> stamp.Size >> stamp.Time >> name)
            stamps_[name] = stamp;
    }
}

fs::path TTitleCache::CacheFile(const std::string& key, size_t index) const
{
    // Key "ab12" with index 1 gives the file "ab12.1" in the products folder.
    return products_ / (key + "." + std::to_string(index));
}

fs::path TTitleCache::FileOf(const std::string& name) const
{
    return output_ / NativePath(name);
}

bool TTitleCache::Has(const std::string& key, size_t files) const
{
    std::error_code error;
    for (size_t i = 0; i < files; ++i) {
        if (!fs::is_regular_file(CacheFile(key, i), error))
            return false;
    }
    // A shared cache ages its products by their last use.
    for (size_t i = 0; shared_ && i < files; ++i)
        fs::last_write_time(CacheFile(key, i), fs::file_time_type::clock::now(), error);
    return true;
}

void TTitleCache::Store(const std::string& key, const std::vector<std::string>& files)
{
    for (size_t i = 0; i < files.size(); ++i)
        WriteTitleFile(CacheFile(key, i), files[i]);
}

std::string TTitleCache::Load(const std::string& key, size_t index) const
{
    return ReadTitleFile(CacheFile(key, index));
}

int TTitleCache::Prune(const std::set<std::string>& keys)
{
    constexpr auto cUnusedFor = std::chrono::hours(24 * 30);
    const fs::file_time_type oldest = fs::file_time_type::clock::now() - cUnusedFor;
    int removed = 0;
    std::error_code error;
    if (!fs::is_directory(products_, error))
        return 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(products_, error)) {
        // In a shared cache, other builds' products may be current, so age decides what stays. The
        // own cache keeps only files whose stem, the key before ".index", is a key of this run.
        const bool wanted = shared_ ? entry.last_write_time(error) >= oldest : keys.count(entry.path().stem().string()) > 0;
        if (!wanted && fs::remove(entry.path(), error))
            ++removed;
    }
    return removed;
}

bool TTitleCache::Matches(const std::string& name, const TStamp& stamp) const
{
    std::error_code error;
    const fs::path file = FileOf(name);
    // A file changed or replaced since it was stamped differs in size or time, so it is rewritten
    // even when its key is unchanged.
    return fs::is_regular_file(file, error) && fs::file_size(file, error) == stamp.Size && TimeOf(file) == stamp.Time;
}

bool TTitleCache::UpToDate(const std::string& name, const std::string& key) const
{
    const auto found = stamps_.find(name);
    return found != stamps_.end() && found->second.Key == key && Matches(name, found->second);
}

void TTitleCache::Stamp(const std::string& name, const std::string& key)
{
    std::error_code error;
    const fs::path file = FileOf(name);
    stamps_[name] = TStamp{key, fs::file_size(file, error), TimeOf(file)};
}

void TTitleCache::Forget(const std::string& name)
{
    stamps_.erase(name);
}

std::vector<std::string> TTitleCache::StampedNames() const
{
    std::vector<std::string> names;
    for (const auto& [name, stamp] : stamps_)
        names.push_back(name);
    return names;
}

void TTitleCache::SaveStamps() const
{
    std::string text;
    for (const auto& [name, stamp] : stamps_)
        text += stamp.Key + " " + std::to_string(stamp.Size) + " " + std::to_string(stamp.Time) + " " + name + "\n";
    WriteTitleFile(folder_ / "stamps", text);
}
