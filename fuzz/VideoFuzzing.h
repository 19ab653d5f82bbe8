#pragma once
// What the video fuzz targets share: playing a film the way the scene's video
// item does (opening it, running through it while the ring fills ahead,
// jumping back and forth) and wrapping fuzzed frame records into a film of one
// codec. Damaged films may only end in the runtime's own errors; anything else
// escapes to the fuzzer as a crash.

#include "core/Exceptions.h"
#include "core/Files.h"
#include "core/Streams.h"
#include "core/iFunctions.h"
#include "media/VideoCodecLibrary.h"
#include "media/VideoContainer.h"
#include "media/iVideos.h"

#include <algorithm>
#include <cstdint>
#include <string>

// Opens the film and plays it; returns whether it opened.
inline bool PlayFuzzedFilm(TMemoryStream& film)
{
    TiVideoDecoder decoder;
    decoder.SetBufferSize(3); // enough for every ring path, and quick
    decoder.SetStream(&film);
    try {
        decoder.Open();
    } catch (const Exception&) {
        return false;
    }
    const int32_t last = std::min(decoder.VideoFrameCount(), 40) - 1;
    auto move = [&](int32_t frame) {
        try {
            decoder.SetVideoFrame(frame);
            decoder.FillAhead();
        } catch (const Exception&) {
        }
    };
    for (int32_t frame = 1; frame <= last; ++frame)
        move(frame);
    for (int32_t frame : {0, last / 2, last, 1, last - 1})
        move(frame);
    decoder.SetActive(false);
    return true;
}

// A codec that writes the fuzzed bytes as they are in place of the first
// frame, and nothing for the others: the film's records are whatever the
// bytes hold, with a key frame entry for frame 0 only.
class TFuzzedRecords : public TiVideoCodec {
public:
    explicit TFuzzedRecords(std::string bytes) : bytes_(std::move(bytes)) {}
    bool EncodeFrame(const TiBitmap&) override
    {
        if (written_)
            return false;
        StreamWrite(*Stream(), bytes_.data(), static_cast<int64_t>(bytes_.size()));
        written_ = true;
        return true;
    }

private:
    std::string bytes_;
    bool written_ = false;
};

// A film of codec, width x height and frames frames whose records are data.
inline TMemoryStream FilmAround(const char* codec, int32_t width, int32_t height, int32_t frames,
                                const uint8_t* data, size_t size)
{
    TiVideoHeader header;
    header.Width = width;
    header.Height = height;
    header.Codec = codec;
    TFuzzedRecords records(std::string(reinterpret_cast<const char*>(data), size));
    TMemoryStream film;
    TiVideoWriter writer(film, header, records);
    const TiBitmap none;
    for (int32_t frame = 0; frame < frames; ++frame)
        writer.AddFrame(none);
    writer.Finish();
    return film;
}

// Loads "link2.i" from the data folder the build puts beside "fuzz".
inline bool LoadFuzzCodecLibrary()
{
    LoadCodecLibrary(ExtractFilePath(ProgramFileName()) + "..\\title\\");
    return CodecLibraryLoaded();
}
