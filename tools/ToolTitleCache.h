#pragma once
// What the title build remembers between runs: the files each product made,
// under the product's key ("KEY.N"), and, in the data folder's ".titlebuild"
// folder, a stamp for each file the build wrote into the data folder: the key
// it was written from, its size and time. A run therefore makes only products
// whose key is new, writes only files whose key changed or that were touched
// since, and removes the files it wrote before and no longer makes.
//
// The products live in ".titlebuild/cache" unless a shared folder is given
// (one per user, outside any clone): keys name everything a product is made
// from, so clones, work trees and build flavours can share it. A private
// cache keeps only the keys of the last run; a shared one forgets products
// that no run has used for a month.

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

class TTitleCache {
public:
    // Reads the stamps of the data folder output (none when there are none).
    // shared: the products' folder shared with other builds, or empty for
    // the data folder's own.
    explicit TTitleCache(const std::filesystem::path& output, const std::filesystem::path& shared = {});

    bool Has(const std::string& key, size_t files) const;
    void Store(const std::string& key, const std::vector<std::string>& files);
    std::string Load(const std::string& key, size_t index) const;
    // Removes cached files no longer wanted (see above); returns how many.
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
    std::filesystem::path products_;
    bool shared_ = false;
    std::map<std::string, TStamp> stamps_;
};
