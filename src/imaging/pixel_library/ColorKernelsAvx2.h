#pragma once
// The colour filters' loops with AVX2: saturation and the band recolouring.
// Only the file compiled for AVX2 includes this; everything has internal
// linkage and uses no library templates, so nothing compiled with AVX2 can
// stand in for code of the other instruction sets.

#include "imaging/PixelRoutines.h"

#include <immintrin.h>

#include <cstdint>

namespace {

using T256 = __m256i;

T256 LoadLanes(const uint8_t* low, const uint8_t* high)
{
    return _mm256_inserti128_si256(
        _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(low))),
        _mm_loadu_si128(reinterpret_cast<const __m128i*>(high)), 1);
}

void StoreLanes(uint8_t* low, uint8_t* high, T256 v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i*>(low), _mm256_castsi256_si128(v));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(high), _mm256_extracti128_si256(v, 1));
}

// Shuffles between 16 pixels as 48 interleaved bytes (three 16-byte parts)
// and three planes of 16 bytes, within each 16-byte lane.
struct TPlanes {
    T256 Gather[3][3]; // [channel][part]: part bytes to plane positions
    T256 Scatter[3][3]; // [part][channel]: plane bytes to part positions

    TPlanes()
    {
        alignas(32) int8_t index[32];
        for (int c = 0; c < 3; ++c) {
            for (int part = 0; part < 3; ++part) {
                for (int j = 0; j < 16; ++j) {
                    const int byte = 3 * j + c; // plane c, pixel j
                    index[j] = int8_t(byte / 16 == part ? byte % 16 : -128);
                    const int at = 16 * part + j; // part byte j
                    index[16 + j] = int8_t(at % 3 == c ? at / 3 : -128);
                }
                const __m128i gather = _mm_load_si128(reinterpret_cast<const __m128i*>(index));
                const __m128i scatter =
                    _mm_load_si128(reinterpret_cast<const __m128i*>(index + 16));
                Gather[c][part] = _mm256_broadcastsi128_si256(gather);
                Scatter[part][c] = _mm256_broadcastsi128_si256(scatter);
            }
        }
    }

    void Split(const T256 parts[3], T256 planes[3]) const
    {
        for (int c = 0; c < 3; ++c)
            planes[c] = _mm256_or_si256(
                _mm256_or_si256(_mm256_shuffle_epi8(parts[0], Gather[c][0]),
                                _mm256_shuffle_epi8(parts[1], Gather[c][1])),
                _mm256_shuffle_epi8(parts[2], Gather[c][2]));
    }

    void Join(const T256 planes[3], T256 parts[3]) const
    {
        for (int part = 0; part < 3; ++part)
            parts[part] = _mm256_or_si256(
                _mm256_or_si256(_mm256_shuffle_epi8(planes[0], Scatter[part][0]),
                                _mm256_shuffle_epi8(planes[1], Scatter[part][1])),
                _mm256_shuffle_epi8(planes[2], Scatter[part][2]));
    }
};

// --- Saturation ---

// T[x] = floor((x + 1) * a / 256) for 16-bit x in 0..255 and a in 1..32767:
// ((x + 1) * 128) * (2 * a) / 65536, both factors within 16 bits.
T256 Scaled(T256 x, T256 twiceAmount)
{
    return _mm256_mulhi_epu16(_mm256_slli_epi16(_mm256_add_epi16(x, _mm256_set1_epi16(1)), 7),
                              twiceAmount);
}

// 32 pixels in place, the two 16-byte lanes holding 16 pixels each.
void Saturate32(uint8_t* p, const TPlanes& planes, T256 twiceAmount)
{
    const T256 zero = _mm256_setzero_si256();
    T256 parts[3], plane[3];
    for (int part = 0; part < 3; ++part)
        parts[part] = LoadLanes(p + 16 * part, p + 48 + 16 * part);
    planes.Split(parts, plane);
    T256 low[3], high[3];
    for (int c = 0; c < 3; ++c) {
        low[c] = _mm256_unpacklo_epi8(plane[c], zero);
        high[c] = _mm256_unpackhi_epi8(plane[c], zero);
    }
    // g = truncate(sum / 3): sum * 21846 / 65536 errs by less than 1/3 for
    // sums up to 765, so it floors to the same integer.
    const T256 third = _mm256_set1_epi16(21846);
    const T256 grayLow =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_add_epi16(low[0], low[1]), low[2]), third);
    const T256 grayHigh =
        _mm256_mulhi_epu16(_mm256_add_epi16(_mm256_add_epi16(high[0], high[1]), high[2]), third);
    // g - T[g] lies in -32767..255; T[channel] plus it saturates beyond
    // 32767, which the packing clamps to 255 anyway.
    const T256 baseLow = _mm256_sub_epi16(grayLow, Scaled(grayLow, twiceAmount));
    const T256 baseHigh = _mm256_sub_epi16(grayHigh, Scaled(grayHigh, twiceAmount));
    for (int c = 0; c < 3; ++c)
        plane[c] = _mm256_packus_epi16(
            _mm256_adds_epi16(Scaled(low[c], twiceAmount), baseLow),
            _mm256_adds_epi16(Scaled(high[c], twiceAmount), baseHigh));
    planes.Join(plane, parts);
    for (int part = 0; part < 3; ++part)
        StoreLanes(p + 16 * part, p + 48 + 16 * part, parts[part]);
}

void Avx2Saturation(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows, int32_t amount)
{
    if (count <= 0)
        return;
    if (amount < 1 || amount > 32767) {
        PlainSaturation(pixels, skip, count, rows, amount);
        return;
    }
    const TPlanes planes;
    const T256 twiceAmount = _mm256_set1_epi16(static_cast<short>(2 * amount));
    const int32_t whole = count - count % 32;
    uint8_t* p = pixels;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < whole; i += 32)
            Saturate32(p + 3 * i, planes, twiceAmount);
        p += 3 * count + skip;
    }
    // The rest of every row as one run of rows.
    PlainSaturation(pixels + 3 * whole, skip + 3 * whole, count - whole, rows, amount);
}

// --- Band recolouring ---

constexpr int32_t maxVectorBands = 64;

// One call's constants.
struct TBandJob {
    int32_t Bands;
    int32_t Distance;
    // Per band: the factor c * 255 of every byte of 16 pixels, as the 16-bit
    // lanes of the three widened 16-byte parts.
    T256 Whole[maxVectorBands][3];
    // Per band and channel: the colour byte in every 32-bit lane.
    T256 Color[maxVectorBands][3];
};

void PrepareBandJob(TBandJob& job, int32_t bands, int32_t distance, const uint8_t* colors)
{
    job.Bands = bands;
    job.Distance = distance;
    alignas(32) uint16_t factors[16];
    for (int32_t t = 0; t < bands; ++t) {
        for (int part = 0; part < 3; ++part) {
            for (int j = 0; j < 16; ++j)
                factors[j] = uint16_t(colors[3 * t + (16 * part + j) % 3] * 255);
            job.Whole[t][part] = _mm256_load_si256(reinterpret_cast<const T256*>(factors));
        }
        for (int c = 0; c < 3; ++c)
            job.Color[t][c] = _mm256_set1_epi32(colors[3 * t + c]);
    }
}

// 16 pixels under one band at 255 throughout: (s * c * 255) >> 16 per byte.
void WholeBand16(const uint8_t* s, uint8_t* d, const T256 factors[3])
{
    T256 r[3];
    for (int part = 0; part < 3; ++part)
        r[part] = _mm256_mulhi_epu16(
            _mm256_cvtepu8_epi16(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 16 * part))),
            factors[part]);
    const T256 first = _mm256_permute4x64_epi64(_mm256_packus_epi16(r[0], r[1]), 0xD8);
    const T256 last = _mm256_permute4x64_epi64(_mm256_packus_epi16(r[2], r[2]), 0xD8);
    _mm256_storeu_si256(reinterpret_cast<T256*>(d), first);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32), _mm256_castsi256_si128(last));
}

// One channel of 8 pixels by the formulas, in 32-bit lanes.
T256 RecolorChannel(T256 s, T256 sum, T256 weighted, bool anyLarge)
{
    const T256 product = _mm256_mullo_epi32(s, weighted); // below 2^31 up to 64 bands
    const T256 scaled = _mm256_srli_epi32(product, 8);
    const T256 small = _mm256_srli_epi32(
        _mm256_add_epi32(_mm256_madd_epi16(_mm256_sub_epi32(_mm256_set1_epi32(255), sum), s),
                         scaled),
        8);
    if (!anyLarge)
        return small;
    // floor(scaled / sum): both exact as floats (below 2^24), and a quotient
    // that is not whole stays at least 1 / sum below the next integer, far
    // more than the rounding of one division.
    const T256 large = _mm256_cvttps_epi32(
        _mm256_div_ps(_mm256_cvtepi32_ps(scaled), _mm256_cvtepi32_ps(sum)));
    const T256 isLarge = _mm256_cmpgt_epi32(sum, _mm256_set1_epi32(255));
    return _mm256_blendv_epi8(small, large, isLarge);
}

// 8 pixels by the formulas.
void Mixed8(const uint8_t* s, uint8_t* d, const uint8_t* band, const TBandJob& job)
{
    T256 sum = _mm256_setzero_si256();
    T256 weighted[3] = {sum, sum, sum};
    for (int32_t t = 0; t < job.Bands; ++t) {
        const T256 m = _mm256_cvtepu8_epi32(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(band + t * job.Distance)));
        sum = _mm256_add_epi32(sum, m);
        for (int c = 0; c < 3; ++c)
            weighted[c] = _mm256_add_epi32(weighted[c], _mm256_madd_epi16(m, job.Color[t][c]));
    }
    // Pixels 0-3 from the low lane (bytes 0-11), 4-7 from the high one,
    // which starts at byte 8.
    const T256 bytes = LoadLanes(s, s + 8);
    const bool anyLarge =
        _mm256_movemask_epi8(_mm256_cmpgt_epi32(sum, _mm256_set1_epi32(255))) != 0;
    T256 result = _mm256_setzero_si256();
    for (int c = 0; c < 3; ++c) {
        const T256 pick = _mm256_setr_epi8(
            char(c), -1, -1, -1, char(3 + c), -1, -1, -1, char(6 + c), -1, -1, -1, char(9 + c),
            -1, -1, -1, char(4 + c), -1, -1, -1, char(7 + c), -1, -1, -1, char(10 + c), -1, -1,
            -1, char(13 + c), -1, -1, -1);
        const T256 channel = _mm256_shuffle_epi8(bytes, pick);
        const T256 recolored = RecolorChannel(channel, sum, weighted[c], anyLarge);
        result = _mm256_or_si256(result, _mm256_slli_epi32(recolored, 8 * c));
    }
    // No bands at all: the picture byte. Then 3 of every 4 bytes, packed.
    const T256 clear = _mm256_cmpeq_epi32(sum, _mm256_setzero_si256());
    const T256 original = _mm256_shuffle_epi8(
        bytes, _mm256_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1, 4, 5, 6, -1,
                                7, 8, 9, -1, 10, 11, 12, -1, 13, 14, 15, -1));
    result = _mm256_blendv_epi8(result, original, clear);
    result = _mm256_shuffle_epi8(
        result, _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2,
                                 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1));
    result = _mm256_permutevar8x32_epi32(result, _mm256_setr_epi32(0, 1, 2, 4, 5, 6, 7, 7));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm256_castsi256_si128(result));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 16), _mm256_extracti128_si256(result, 1));
}

// 16 pixels: left as they are outside every band, multiplied when wholly
// inside one, else by the formulas.
void Colorize16(const uint8_t* s, uint8_t* d, const uint8_t* band, const TBandJob& job)
{
    const __m128i opaque = _mm_set1_epi8(-1);
    int32_t clear = 0, full = 0, fullBand = 0;
    for (int32_t t = 0; t < job.Bands; ++t) {
        const __m128i m =
            _mm_loadu_si128(reinterpret_cast<const __m128i*>(band + t * job.Distance));
        if (_mm_testz_si128(m, m)) {
            ++clear;
        } else if (_mm_movemask_epi8(_mm_cmpeq_epi8(m, opaque)) == 0xFFFF) {
            ++full;
            fullBand = t;
        }
    }
    if (clear == job.Bands) {
        if (s != d) {
            _mm256_storeu_si256(reinterpret_cast<T256*>(d),
                                _mm256_loadu_si256(reinterpret_cast<const T256*>(s)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 32),
                             _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + 32)));
        }
    } else if (full == 1 && clear == job.Bands - 1) {
        WholeBand16(s, d, job.Whole[fullBand]);
    } else {
        Mixed8(s, d, band, job);
        Mixed8(s + 24, d + 24, band + 8, job);
    }
}

void Avx2Colorize(const uint8_t* source, uint8_t* dest, const uint8_t* bands, int32_t sourceSkip,
                  int32_t destSkip, int32_t bandsSkip, int32_t count, int32_t rows,
                  int32_t bandCount, int32_t bandDistance, const uint8_t* colors)
{
    if (count <= 0)
        return;
    if (bandCount < 1 || bandCount > maxVectorBands) {
        PlainColorize(source, dest, bands, sourceSkip, destSkip, bandsSkip, count, rows,
                      bandCount, bandDistance, colors);
        return;
    }
    TBandJob job;
    PrepareBandJob(job, bandCount, bandDistance, colors);
    const int32_t whole = count - count % 8;
    const uint8_t* s = source;
    uint8_t* d = dest;
    const uint8_t* m = bands;
    for (int32_t row = 0; row < rows; ++row) {
        int32_t i = 0;
        for (; i + 16 <= whole; i += 16)
            Colorize16(s + 3 * i, d + 3 * i, m + i, job);
        if (i < whole)
            Mixed8(s + 3 * i, d + 3 * i, m + i, job);
        s += 3 * count + sourceSkip;
        d += 3 * count + destSkip;
        m += count + bandsSkip;
    }
    PlainColorize(source + 3 * whole, dest + 3 * whole, bands + whole, sourceSkip + 3 * whole,
                  destSkip + 3 * whole, bandsSkip + whole, count - whole, rows, bandCount,
                  bandDistance, colors);
}

} // namespace
