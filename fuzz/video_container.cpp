// The iVideo container: a whole film from the fuzzer, opened and played with
// the uncompressed codecs (the MPEG-4 frame path has its own target).

#include "VideoFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream film(std::string(reinterpret_cast<const char*>(data), size));
    PlayFuzzedFilm(film);
    try {
        film.SetPosition(0);
        ReadVideoHeader(film, nullptr);
        ReadVideoKeyFrames(film, nullptr);
    } catch (const Exception&) {
    }
    return 0;
}
