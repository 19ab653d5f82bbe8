/*
 * Builds the data folder in three steps. It makes each product whose files the cache lacks, then
 * writes each data file whose combined key or disk stamp changed. Last, it deletes files stamped
 * by an earlier run that nothing makes now. Targets are grouped into data files by archive name,
 * or by their own name for standalone files. Fonts are made before media, because drawn media need
 * the font families registered from the cached fonts.
 */
#include "ToolTitleBuild.h"

#include "ToolTitleArchives.h"
#include "ToolTitleCache.h"
#include "ToolTitleErrors.h"
#include "ToolTitleFiles.h"
#include "ToolTitleGui.h"
#include "ToolTitlePlan.h"

#include <atomic>
#include <exception>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

namespace fs = std::filesystem;

namespace {

// One file the data folder gets: an archive of entries, or a product's file.
struct TDataFile {
    // One target placed in this file. Key and Index find its bytes in the cache; Index is the
    // target's position in the product's Targets and the cached file's suffix.
    struct TPart {
        std::string Entry; // the archive entry; empty for a file of its own
        std::string Key;
        size_t Index;
        std::string Where;
    };
    std::vector<TPart> Parts;

    // Hashes each part's entry, product key and index in order. The file is therefore rewritten
    // when a part's product changes, an entry is renamed or the entries are reordered.
    std::string Key() const
    {
        TTitleHash hash;
        for (const TPart& part : Parts)
            hash.Add(part.Entry).Add(part.Key).Add(static_cast<long long>(part.Index));
        return hash.Hex();
    }
};

std::map<std::string, TDataFile> DataFiles(const std::vector<TTitleProduct>& products)
{
    std::map<std::string, TDataFile> files;
    // For a standalone file the archive is empty, so "|pic.png" and "a.dat|pic.png" are distinct
    // places.
    std::map<std::string, std::string> placed; // "archive|entry" → where
    for (const TTitleProduct& product : products) {
        for (size_t i = 0; i < product.Targets.size(); ++i) {
            const TTitleTarget& target = product.Targets[i];
            const std::string at = target.Archive + "|" + target.Name;
            const auto [earlier, added] = placed.emplace(at, product.Where);
            if (!added)
                throw ETitleError(product.Where + ": \"" + target.Name + "\" is already made by " + earlier->second);
            // Targets sharing an archive collect as entries of one file, in product and then
            // target order. Targets "x" and "y" in "a.dat" give one file "a.dat" with two parts,
            // and the first part fixes whether the file is an archive.
            const std::string file = target.Archive.empty() ? target.Name : target.Archive;
            TDataFile& data = files[file];
            const bool archive = !target.Archive.empty();
            if (!data.Parts.empty() && archive != !data.Parts.front().Entry.empty())
                throw ETitleError(product.Where + ": \"" + file + "\" is both an archive and a file of its own");
            data.Parts.push_back(TDataFile::TPart{archive ? target.Name : "", product.Key, i, product.Where});
        }
    }
    return files;
}

// Makes the products on every processor; the first error is raised once all
// have finished, so everything that could be made is cached.
void MakeAll(const std::vector<const TTitleProduct*>& products, const std::set<std::string>& families,
             TTitleCache& cache)
{
    std::atomic<size_t> next = 0;
    std::mutex guard;
    std::exception_ptr failure;
    // Holds the index of the earliest failing product. Starting at size() lets any failure replace
    // it, and keeping the lowest index makes the reported error independent of thread timing.
    size_t failed = products.size();
    const auto work = [&] {
        // Each thread claims the next unclaimed index until all are taken; the atomic increment
        // gives each product to exactly one thread.
        for (size_t i = next++; i < products.size(); i = next++) {
            try {
                const std::vector<std::string> files = products[i]->Make(families);
                // A product must return one file per target, since Store and later Load address
                // the files by index.
                if (files.size() != products[i]->Targets.size())
                    throw ETitleError(products[i]->Where + ": made " + std::to_string(files.size()) + " files, not " +
                                      std::to_string(products[i]->Targets.size()));
                cache.Store(products[i]->Key, files);
            } catch (...) {
                const std::lock_guard<std::mutex> lock(guard);
                if (i < failed) {
                    failed = i;
                    failure = std::current_exception();
                }
            }
        }
    };
    // Uses at least one worker and at most one per product. The calling thread is one of them, so
    // count − 1 threads start; with no products none start and work returns at once.
    const size_t count = std::min<size_t>(std::max(1u, std::thread::hardware_concurrency()), products.size());
    std::vector<std::thread> workers;
    for (size_t i = 1; i < count; ++i)
        workers.emplace_back(work);
    work();
    for (std::thread& worker : workers)
        worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

class TTitleBuilder {
public:
    TTitleBuilder(const fs::path& source, const fs::path& output, const fs::path& cache)
        : source_(source), output_(output), cache_(output, cache)
    {
    }

    TTitleBuildResult Run()
    {
        const TTitleSources sources = ReadTitleSources(source_);
        const std::vector<TTitleProduct> products = PlanTitle(ReadTitleRecipes(source_), sources);
        const std::map<std::string, TDataFile> files = DataFiles(products);
        result_.Products = static_cast<int>(products.size());
        try {
            Make(products);
            Write(files);
            Remove(files);
        } catch (...) {
            cache_.SaveStamps();
            throw;
        }
        cache_.SaveStamps();
        std::set<std::string> keys;
        for (const TTitleProduct& product : products)
            keys.insert(product.Key);
        // Pruning runs only after a successful run, with every current key; the data folder's own
        // cache keeps exactly these.
        cache_.Prune(keys);
        return result_;
    }

private:
    void Make(const std::vector<TTitleProduct>& products)
    {
        std::vector<const TTitleProduct*> fonts;
        std::vector<const TTitleProduct*> media;
        // Products with the same key yield the same files, so only the first is queued. Products
        // already fully cached are skipped, and Made counts only the queued ones.
        std::set<std::string> queued; // products alike (same key) are made once
        bool drawing = false;
        for (const TTitleProduct& product : products) {
            if (!queued.insert(product.Key).second || cache_.Has(product.Key, product.Targets.size()))
                continue;
            (product.Stage == TProductStage::Fonts ? fonts : media).push_back(&product);
            drawing = drawing || product.Drawn;
        }
        result_.Made = static_cast<int>(fonts.size() + media.size());
        // Fonts are made with no families; media wait until every font product's first file is in
        // the cache.
        MakeAll(fonts, {}, cache_);
        if (media.empty())
            return;
        std::optional<TTitleGui> gui;
        // A GUI is created only when a queued media product is drawn. Then every font product,
        // queued or cached, registers its first cached file so that its families are available.
        if (drawing) {
            gui.emplace();
            for (const TTitleProduct& product : products) {
                if (product.Stage == TProductStage::Fonts)
                    gui->RegisterFont(cache_.Load(product.Key, 0), product.Where);
            }
        }
        MakeAll(media, gui ? gui->Families() : std::set<std::string>(), cache_);
    }

    void Write(const std::map<std::string, TDataFile>& files)
    {
        for (const auto& [name, file] : files) {
            const std::string key = file.Key();
            // A file is skipped when its stamp has this key and the file still has the stamped
            // size and time.
            if (cache_.UpToDate(name, key))
                continue;
            if (file.Parts.front().Entry.empty()) {
                WriteTitleFile(cache_.FileOf(name), cache_.Load(file.Parts.front().Key, file.Parts.front().Index));
            } else {
                std::vector<std::pair<std::string, std::string>> entries;
                for (const TDataFile::TPart& part : file.Parts)
                    entries.emplace_back(part.Entry, cache_.Load(part.Key, part.Index));
                WriteTitleFile(cache_.FileOf(name), PackTitleArchive(entries));
            }
            cache_.Stamp(name, key);
            ++result_.Written;
        }
    }

    // What an earlier run wrote and no recipe makes any more.
    void Remove(const std::map<std::string, TDataFile>& files)
    {
        for (const std::string& name : cache_.StampedNames()) {
            if (files.count(name))
                continue;
            std::error_code error;
            const fs::path file = cache_.FileOf(name);
            if (fs::remove(file, error))
                ++result_.Removed;
            // The stamp is dropped even when the file was already gone, so the removal is not
            // attempted again.
            cache_.Forget(name);
            // Folders it leaves empty go too (fs::remove keeps a folder with files).
            for (fs::path folder = file.parent_path(); folder != output_ && folder.has_relative_path();
                 folder = folder.parent_path()) {
                if (!fs::is_empty(folder, error) || !fs::remove(folder, error))
                    break;
            }
        }
    }

    fs::path source_;
    fs::path output_;
    TTitleCache cache_;
    TTitleBuildResult result_;
};

} // namespace

TTitleBuildResult BuildTitle(const fs::path& source, const fs::path& output, const fs::path& cache)
{
    // Checked before the builder makes its cache in the output folder.
    if (!fs::is_directory(source))
        throw ETitleError("the title's source folder '" + source.string() + "' " +
                          (fs::exists(source) ? "is not a folder" : "does not exist"));
    return TTitleBuilder(source, output, cache).Run();
}
