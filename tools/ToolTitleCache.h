#pragma once
// What the title build remembers between runs, in the data folder's
// ".titlebuild" folder: the files each product made, under the product's
// key ("cache/KEY.N"), and a stamp for each file the build wrote into the
// data folder: the key it was written from, its size and time. A run
// therefore makes only products whose key is new, writes only files whose
// key changed or that were touched since, and removes the files it wrote
// before and no longer makes.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

class TTitleCache {
public:
    // Reads the stamps of the data folder output (none when there are none).
    explicit TTitleCache(const std::filesystem::path& output);

    bool Has(const std::string& key, size_t files) const;
    void Store(const std::string& key, const std::vector<std::string>& files);
    std::string Load(const std::string& key, size_t index) const;
    // Removes every cached file of a key not among keys; returns how many.
    int Prune(const std::set<std::string>& keys);

    // name: a data-folder name in title form.
    bool UpToDate(const std::string& name, const std::string& key) const;
    void Stamp(const std::string& name, const std::string& key);
    void Forget(const std::string& name);
    std::vector<std::string> StampedNames() const;
    void SaveStamps() const;

    std::filesystem::path FileOf(const std::string& name) const;

private:
    struct TStamp {
        std::string Key;
        uintmax_t Size = 0;
        long long Time = 0;
    };
    bool Matches(const std::string& name, const TStamp& stamp) const;
    std::filesystem::path CacheFile(const std::string& key, size_t index) const;

    std::filesystem::path output_;
    std::filesystem::path folder_;
    std::map<std::string, TStamp> stamps_;
};
