// The RGB frame path: fuzzed frame records in a 4 x 3 film of 8 frames.

#include "VideoFuzzing.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream film = FilmAround("RGB", 4, 3, 8, data, size);
    PlayFuzzedFilm(film);
    return 0;
}
