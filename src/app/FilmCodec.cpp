/*
 * Loads the film codec library on first need; a failed load is ignored.
 */
#include "app/FilmCodec.h"

#include "core/Files.h"
#include "media/VideoCodecLibrary.h"

void EnsureFilmCodec()
{
    if (CodecLibraryLoaded())
        return;
    try {
        LoadCodecLibrary(ProgramFolder());
    } catch (...) {
        // Only uncompressed films open.
    }
}
