#pragma once
// Where the bytes of a sound come from while it loads, in this order: a
// memory stream handed over by code; the first registered filer that has the
// name; the page set's loader; a file of exactly that name. Whatever was
// borrowed is given back when the source is destroyed.

#include "core/Streams.h"
#include "core/iTypes.h"
#include "resources/iLoaders.h"

#include <memory>
#include <string>

class TiDirectorFiler;
class TiFilerItem;

class TiMixerSoundSource {
public:
    TiMixerSoundSource(TMemoryStream* sourceStream, const std::string& fileName,
                       const TiList<TiDirectorFiler>& filers, TiLoader* loader);
    ~TiMixerSoundSource();
    TiMixerSoundSource(const TiMixerSoundSource&) = delete;
    TiMixerSoundSource& operator=(const TiMixerSoundSource&) = delete;

    // The bytes at position 0, or null when the sound was found nowhere.
    TStream* Stream() const { return stream_; }

private:
    bool AcquireFromFilers(const std::string& fileName, const TiList<TiDirectorFiler>& filers);

    TStream* stream_ = nullptr;
    TiFilerItem* item_ = nullptr;
    TiLoaderStream loaderStream_;
    std::unique_ptr<TFileStream> file_;
};
