// The MPEG-4 frame path: fuzzed frame records in a 32 x 32 XVID film of 8
// frames, decoded by the data folder's xvidcore ("link2.i").

#include "VideoFuzzing.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    if (!LoadFuzzCodecLibrary())
        std::abort(); // without the library nothing here would be tested
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream film = FilmAround("XVID", 32, 32, 8, data, size);
    PlayFuzzedFilm(film);
    return 0;
}
