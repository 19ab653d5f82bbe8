#pragma once
// The resource loader: every media name of the presentation is resolved here.
// "~" in a name becomes the language code; then up to four archives are asked
// in a fixed order; then the data folder beside the program. A name found in
// an archive is never read from the folder.

#include "core/Streams.h"
#include "core/StringLists.h"
#include "components/Components.h"
#include "resources/StorageChains.h"
#include "resources/iStorages.h"

#include <memory>
#include <string>
#include <vector>

class TiLoader;

// Gives a stream back to its loader (see TiLoader::OpenStreamHeld).
struct TiLoaderRelease {
    TiLoader* Loader = nullptr;
    void operator()(TStream* stream) const;
};
using TiLoaderStream = std::unique_ptr<TStream, TiLoaderRelease>;

class TiLoader : public TPersistent {
    HEARTH_CLASS(TiLoader, TPersistent)

    TiLoader() = default;
    ~TiLoader() override;
    TiLoader(const TiLoader&) = delete;
    TiLoader& operator=(const TiLoader&) = delete;

    // Folder that relative names are joined to; empty: the program's folder.
    const std::string& BaseDir() const { return baseDir_; }
    void SetBaseDir(const std::string& baseDir) { baseDir_ = baseDir; }
    // Keeps every opened resource in memory until the loader is destroyed.
    bool Cache() const { return cache_; }
    void SetCache(bool cache) { cache_ = cache; }
    // The archives asked, in this order, before the folder.
    TiStorage* Storage() const { return storages_.At(0); }
    void SetStorage(TiStorage* storage) { storages_.Set(0, storage); }
    TiStorage* Storage1() const { return storages_.At(1); }
    void SetStorage1(TiStorage* storage) { storages_.Set(1, storage); }
    TiStorage* Storage2() const { return storages_.At(2); }
    void SetStorage2(TiStorage* storage) { storages_.Set(2, storage); }
    TiStorage* Storage3() const { return storages_.At(3); }
    void SetStorage3(TiStorage* storage) { storages_.Set(3, storage); }
    // Replaces "~" in every name.
    const std::string& Language() const { return language_; }
    void SetLanguage(const std::string& language) { language_ = language; }

    // Every "~" replaced by the language.
    std::string Localize(const std::string& name) const;
    // The localised name in the data folder; network and drive paths stay as
    // they are. FullPath("") is the base folder followed by "\".
    std::string FullPath(const std::string& name) const;
    bool Exists(const std::string& name) const;
    // The resource, positioned at 0, or null when it is found nowhere. With
    // the cache on, a name found nowhere raises EFOpenError. Give the stream
    // back with Release.
    TStream* OpenStream(const std::string& name);
    // Frees a stream from OpenStream unless it belongs to the cache.
    void Release(TStream* stream);
    // OpenStream whose result releases itself.
    TiLoaderStream OpenStreamHeld(const std::string& name);

private:
    std::unique_ptr<TStream> OpenUncached(const std::string& localized) const;
    TStream* OpenCached(const std::string& localized);
    std::string JoinedPath(const std::string& localized) const;

    std::string baseDir_;
    bool cache_ = false;
    TiStorageChain<4> storages_;
    std::string language_ = "pl";
    TStringList cacheNames_;
    std::vector<std::unique_ptr<TMemoryStream>> cacheStreams_; // parallel to cacheNames_
};
