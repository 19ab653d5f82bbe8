/*
 * Resolves resource names to streams. A name is localized, then looked up in the archives, and
 * otherwise in the base folder. Without the cache, each call makes a new stream that the caller
 * gives back through Release. With the cache, each name is loaded once into a memory stream that
 * the loader keeps, and Release leaves those alone. TiLoaderRelease lets a unique_ptr route its
 * deletion through Release.
 */
#include "resources/iLoaders.h"

#include "core/Files.h"
#include "components/Properties.h"
#include "resources/ResourcePaths.h"

void TiLoaderRelease::operator()(TStream* stream) const
{
    // Without a loader the stream is simply deleted; with one, Release decides, so a holder never
    // frees a cached stream.
    if (Loader)
        Loader->Release(stream);
    else
        delete stream;
}

const TClassInfo& TiLoader::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiLoader>("TiLoader", {
        Property("BaseDir", &TiLoader::BaseDir, &TiLoader::SetBaseDir),
        Property("Cache", &TiLoader::Cache, &TiLoader::SetCache),
        Property("Storage", &TiLoader::Storage, &TiLoader::SetStorage),
        Property("Storage1", &TiLoader::Storage1, &TiLoader::SetStorage1),
        Property("Storage2", &TiLoader::Storage2, &TiLoader::SetStorage2),
        Property("Storage3", &TiLoader::Storage3, &TiLoader::SetStorage3),
        Property("Language", &TiLoader::Language, &TiLoader::SetLanguage),
    });
    return info;
}

TiLoader::~TiLoader() = default;

std::string TiLoader::Localize(const std::string& name) const
{
    return LocalizedName(name, language_);
}

std::string TiLoader::FullPath(const std::string& name) const
{
    return JoinedPath(Localize(name));
}

std::string TiLoader::JoinedPath(const std::string& localized) const
{
    return ResourceFullPath(baseDir_, localized);
}

bool TiLoader::Exists(const std::string& name) const
{
    const std::string localized = Localize(name);
    // FirstWith and LastWith find something for the same names, so this is true in the same cases
    // in which OpenUncached finds a source.
    return storages_.FirstWith(localized) != nullptr || FileExists(JoinedPath(localized));
}

TStream* TiLoader::OpenStream(const std::string& name)
{
    const std::string localized = Localize(name);
    // The cache is keyed by the localized name, so a changed Language gives new entries rather
    // than ones loaded for the old language.
    if (cache_)
        return OpenCached(localized);
    return OpenUncached(localized).release();
}

// Later storages override earlier ones; the folder serves only names that no
// storage holds.
std::unique_ptr<TStream> TiLoader::OpenUncached(const std::string& localized) const
{
    // If Storage and Storage2 both hold a name, Storage2's bytes are used.
    if (TiStorage* storage = storages_.LastWith(localized)) {
        auto stream = std::make_unique<TMemoryStream>();
        storage->Extract(localized, *stream);
        stream->SetPosition(0);
        return stream;
    }
    const std::string path = JoinedPath(localized);
    if (!FileExists(path))
        return nullptr;
    // A folder resource is opened as a file stream rather than read into memory; the caller owns
    // it.
    return std::make_unique<TFileStream>(path, TFileMode::fmOpenRead);
}

// A name joins the cache only once it has loaded, so a missing name raises
// every time it is asked for.
TStream* TiLoader::OpenCached(const std::string& localized)
{
    // A hit is decided by the name list; cacheStreams_ shares its indices because both lists are
    // appended together below.
    const int index = cacheNames_.IndexOf(localized);
    if (index >= 0) {
        TMemoryStream* cached = cacheStreams_[static_cast<size_t>(index)].get();
        cached->SetPosition(0);
        return cached;
    }
    auto stream = std::make_unique<TMemoryStream>();
    if (TiStorage* storage = storages_.LastWith(localized))
        storage->Extract(localized, *stream);
    else
        stream->LoadFromFile(JoinedPath(localized));
    stream->SetPosition(0);
    cacheNames_.Add(localized);
    cacheStreams_.push_back(std::move(stream));
    return cacheStreams_.back().get();
}

void TiLoader::Release(TStream* stream)
{
    // Cached streams are matched by pointer and kept; anything else came from OpenUncached and is
    // freed.
    for (const auto& cached : cacheStreams_) {
        if (cached.get() == stream)
            return;
    }
    delete stream;
}

TiLoaderStream TiLoader::OpenStreamHeld(const std::string& name)
{
    return TiLoaderStream(OpenStream(name), TiLoaderRelease{this});
}
