#pragma once
// 32-byte vectors with AVX2: the interface of VectorSse2.h. Only the file
// compiled for AVX2 includes this.

#include <immintrin.h>

#include <cstdint>

namespace {

struct VAvx2 {
    using T = __m256i;
    static constexpr int Bytes = 32;

    static T Load(const uint8_t* p) { return _mm256_loadu_si256(reinterpret_cast<const T*>(p)); }
    static void Store(uint8_t* p, T v) { _mm256_storeu_si256(reinterpret_cast<T*>(p), v); }
    static T Set8(int value) { return _mm256_set1_epi8(static_cast<char>(value)); }

    static T Xor(T a, T b) { return _mm256_xor_si256(a, b); }
    static T AddSaturated(T a, T b) { return _mm256_adds_epu8(a, b); }
    static T SubSaturated(T a, T b) { return _mm256_subs_epu8(a, b); }
    static T Equal(T a, T b) { return _mm256_cmpeq_epi8(a, b); }
    static T Select(T mask, T a, T b) { return _mm256_blendv_epi8(b, a, mask); }
    static bool AllEqual(T a, T b) { return _mm256_movemask_epi8(_mm256_cmpeq_epi8(a, b)) == -1; }

    // s + floor((d - s) * t / 256) per byte, t in 0..255 (see VectorSse2.h).
    static T Blend(T s, T d, T t)
    {
        const T zero = _mm256_setzero_si256();
        return _mm256_packus_epi16(
            BlendHalf(_mm256_unpacklo_epi8(s, zero), _mm256_unpacklo_epi8(d, zero),
                      _mm256_unpacklo_epi8(t, zero)),
            BlendHalf(_mm256_unpackhi_epi8(s, zero), _mm256_unpackhi_epi8(d, zero),
                      _mm256_unpackhi_epi8(t, zero)));
    }

    // One transparency t (1..255) for every byte. The blend is
    // floor((s * (256 - t) + d * t) / 256); both weights fit an unsigned byte,
    // and with the pixels moved down by 128 into signed bytes one multiply-add
    // gives the weighted sum minus 32768, which fits 16 bits. Shifting that
    // down by 8 leaves the result minus 128 as a signed byte.
    struct TConstBlend {
        T Weights;
    };
    static TConstBlend PrepareBlend(int t)
    {
        return {_mm256_set1_epi16(static_cast<short>((256 - t) | t << 8))};
    }
    static T Blend(T s, T d, const TConstBlend& t)
    {
        const T bias = _mm256_set1_epi8(static_cast<char>(0x80));
        s = _mm256_xor_si256(s, bias);
        d = _mm256_xor_si256(d, bias);
        const T low = _mm256_maddubs_epi16(t.Weights, _mm256_unpacklo_epi8(s, d));
        const T high = _mm256_maddubs_epi16(t.Weights, _mm256_unpackhi_epi8(s, d));
        return _mm256_xor_si256(
            _mm256_packs_epi16(_mm256_srai_epi16(low, 8), _mm256_srai_epi16(high, 8)), bias);
    }

    // Bytes plus signed 16-bit changes, clamped to 0..255. The unpacks work
    // within each 16-byte lane, so the low half holds bytes 0-7 and 16-23.
    struct TChange {
        T Low, High;
    };
    static TChange PrepareChange(const int16_t* change)
    {
        const T first = _mm256_loadu_si256(reinterpret_cast<const T*>(change));
        const T second = _mm256_loadu_si256(reinterpret_cast<const T*>(change + 16));
        return {_mm256_permute2x128_si256(first, second, 0x20),
                _mm256_permute2x128_si256(first, second, 0x31)};
    }
    static T AddClamped(T v, const TChange& change)
    {
        const T zero = _mm256_setzero_si256();
        return _mm256_packus_epi16(_mm256_add_epi16(_mm256_unpacklo_epi8(v, zero), change.Low),
                                   _mm256_add_epi16(_mm256_unpackhi_epi8(v, zero), change.High));
    }

    // The mask bytes of 32 pixels, each repeated three times, as three
    // vectors (96 bytes). Each 16-byte lane of the result needs six
    // consecutive mask bytes, all within one lane of the loaded mask, so two
    // lane moves and three in-lane shuffles do it.
    static void ExpandMask(const uint8_t* mask, T out[3])
    {
        const T m = Load(mask);
        const T low = _mm256_permute2x128_si256(m, m, 0x00);  // mask 0-15 in both lanes
        const T high = _mm256_permute2x128_si256(m, m, 0x11); // mask 16-31 in both lanes
        const T first = _mm256_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5,  //
                                         5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10);
        const T second = _mm256_setr_epi8(10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15,
                                          15, 15, //
                                          0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5);
        const T third = _mm256_setr_epi8(5, 5, 6, 6, 6, 7, 7, 7, 8, 8, 8, 9, 9, 9, 10, 10, //
                                         10, 11, 11, 11, 12, 12, 12, 13, 13, 13, 14, 14, 14, 15,
                                         15, 15);
        out[0] = _mm256_shuffle_epi8(low, first);
        out[1] = _mm256_shuffle_epi8(m, second);
        out[2] = _mm256_shuffle_epi8(high, third);
    }

private:
    static T BlendHalf(T s, T d, T t)
    {
        const T difference = _mm256_slli_epi16(_mm256_sub_epi16(d, s), 7);
        return _mm256_add_epi16(s, _mm256_mulhi_epi16(difference, _mm256_add_epi16(t, t)));
    }
};

} // namespace
