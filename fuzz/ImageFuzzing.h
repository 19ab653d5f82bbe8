#pragma once
// What every picture decoder's fuzz target checks: damaged data may only end
// in an error text of the decoder's own (its prefix), and a picture that
// decodes has every pixel readable.

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "imaging/iBitmaps.h"

#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <string>
#include <string_view>

inline std::string FuzzBytes(const uint8_t* data, size_t size)
{
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Where TouchBytes leaves its sum, so the reads are not optimised away.
inline volatile uint32_t TouchedSum = 0;

// Reads every byte of decoded pixel memory, so the sanitizers see any of it
// that is missing.
inline void TouchBytes(const uint8_t* bytes, int64_t count)
{
    uint32_t sum = 0;
    for (int64_t i = 0; i < count; ++i)
        sum += bytes[i];
    TouchedSum = sum;
}

inline void TouchPixels(const TiBitmap& bitmap)
{
    if (bitmap.Prepared())
        TouchBytes(bitmap.Bits(), bitmap.DataSize());
}

// Runs decode; an error whose text starts with none of the prefixes aborts
// (any other kind of exception escapes to the fuzzer as a crash).
template<class Decode>
void DecodeOrFailWith(std::initializer_list<std::string_view> prefixes, Decode decode)
{
    try {
        decode();
    } catch (const Exception& error) {
        const std::string_view text = error.what();
        for (std::string_view prefix : prefixes)
            if (text.substr(0, prefix.size()) == prefix)
                return;
        std::abort();
    }
}
