/*
 * Looks for a sound's bytes, trying each place in turn and stopping at the first that gives a
 * stream. It keeps whatever owns that stream (a filer item, a held loader stream or a file stream)
 * until destruction, when the filer item is freed and the members release the rest.
 */
#include "media/MixerSoundSources.h"

#include "core/Files.h"
#include "resources/iFilers.h"

TiMixerSoundSource::TiMixerSoundSource(TMemoryStream* sourceStream, const std::string& fileName,
                                       const TiList<TiDirectorFiler>& filers, TiLoader* loader)
{
    if (sourceStream) {
        sourceStream->SetPosition(0);
        stream_ = sourceStream;
        return;
    }
    // An empty name ends the search with a null stream.
    if (fileName.empty() || AcquireFromFilers(fileName, filers))
        return;
    if (loader) {
        loaderStream_ = loader->OpenStreamHeld(fileName);
        stream_ = loaderStream_.get();
        if (stream_)
            return;
    }
    if (FileExists(fileName)) {
        file_ = std::make_unique<TFileStream>(fileName, TFileMode::fmOpenRead);
        stream_ = file_.get();
    }
}

TiMixerSoundSource::~TiMixerSoundSource()
{
    if (item_)
        item_->Free();
}

bool TiMixerSoundSource::AcquireFromFilers(const std::string& fileName, const TiList<TiDirectorFiler>& filers)
{
    for (TiDirectorFiler* filer : filers) {
        TiFilerItem* item = filer->Add(fileName);
        bool loaded = false;
        // If Acquire throws, the item that Add created for it is freed first, so it does not leak.
        try {
            loaded = item->Acquire();
        } catch (...) {
            item->Free();
            throw;
        }
        if (loaded) {
            item_ = item;
            stream_ = item->Stream();
            return true;
        }
        // An item that could not be acquired is freed before the next filer is tried.
        item->Free();
    }
    return false;
}
