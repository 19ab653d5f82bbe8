#pragma once
// What the program hears of the title's MP3 files: every sample the
// runtime's MP3 library (the data folder's link1.i, beside the tests'
// folder) decodes, interleaved stereo at 44.1 kHz. Header-only.

#include "core/Files.h"
#include "media/Mp3Library.h"

#include <cstdint>
#include <string>
#include <vector>

inline std::vector<int16_t> DecodedByTheRuntime(const std::string& mp3)
{
    const TMp3Library library(ExtractFilePath(ProgramFileName()) + "..\\title\\link1.i");
    library.Init();
    const int32_t handle = library.Open(mp3.data(), static_cast<int32_t>(mp3.size()));
    std::vector<int16_t> samples;
    std::vector<int16_t> buffer(8192);
    uint8_t more = 1;
    while (more) {
        const int32_t got = library.Decode(handle, buffer.data(), static_cast<int32_t>(buffer.size()), &more);
        samples.insert(samples.end(), buffer.begin(), buffer.begin() + got);
    }
    library.Close(handle);
    return samples;
}
