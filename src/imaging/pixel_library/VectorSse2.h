#pragma once
// 16-byte vectors with SSE2, the instruction set every x86-64 processor has.
// The kernels (Kernels.h) are written against this interface; VectorAvx2.h
// offers the same one with 32-byte vectors.

#include <emmintrin.h>

#include <cstdint>

namespace {

struct VSse2 {
    using T = __m128i;
    static constexpr int Bytes = 16;

    static T Load(const uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const T*>(p)); }
    static void Store(uint8_t* p, T v) { _mm_storeu_si128(reinterpret_cast<T*>(p), v); }
    static T Set8(int value) { return _mm_set1_epi8(static_cast<char>(value)); }

    static T Xor(T a, T b) { return _mm_xor_si128(a, b); }
    static T AddSaturated(T a, T b) { return _mm_adds_epu8(a, b); }
    static T SubSaturated(T a, T b) { return _mm_subs_epu8(a, b); }
    static T Equal(T a, T b) { return _mm_cmpeq_epi8(a, b); }
    // Where the mask bytes are all ones a, else b.
    static T Select(T mask, T a, T b)
    {
        return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
    }
    // Every byte of a equals the byte of b.
    static bool AllEqual(T a, T b) { return _mm_movemask_epi8(_mm_cmpeq_epi8(a, b)) == 0xFFFF; }

    // s + floor((d - s) * t / 256) per byte, t in 0..255: the difference
    // times 128 and t times 2 meet in the high half of a 16-bit product,
    // which is exactly the floored quotient.
    static T Blend(T s, T d, T t)
    {
        const T zero = _mm_setzero_si128();
        return _mm_packus_epi16(BlendHalf(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero),
                                          _mm_unpacklo_epi8(t, zero)),
                                BlendHalf(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero),
                                          _mm_unpackhi_epi8(t, zero)));
    }

    // The same blend with one transparency for every byte, prepared once.
    struct TConstBlend {
        T Twice;
    };
    static TConstBlend PrepareBlend(int t) { return {_mm_set1_epi16(static_cast<short>(2 * t))}; }
    static T Blend(T s, T d, const TConstBlend& t)
    {
        const T zero = _mm_setzero_si128();
        return _mm_packus_epi16(
            BlendTwice(_mm_unpacklo_epi8(s, zero), _mm_unpacklo_epi8(d, zero), t.Twice),
            BlendTwice(_mm_unpackhi_epi8(s, zero), _mm_unpackhi_epi8(d, zero), t.Twice));
    }

    // Bytes plus signed 16-bit changes, clamped to 0..255. The changes come as
    // the two halves that Widen would give for a vector of them.
    struct TChange {
        T Low, High;
    };
    static TChange PrepareChange(const int16_t* change)
    {
        return {_mm_loadu_si128(reinterpret_cast<const T*>(change)),
                _mm_loadu_si128(reinterpret_cast<const T*>(change + 8))};
    }
    static T AddClamped(T v, const TChange& change)
    {
        const T zero = _mm_setzero_si128();
        return _mm_packus_epi16(_mm_add_epi16(_mm_unpacklo_epi8(v, zero), change.Low),
                                _mm_add_epi16(_mm_unpackhi_epi8(v, zero), change.High));
    }

    // The mask bytes of Bytes pixels, each repeated for blue, green and red,
    // as three vectors. SSE2 has no byte shuffle: four-byte stores of the
    // repeated byte overlap by one.
    static void ExpandMask(const uint8_t* mask, T out[3])
    {
        alignas(16) uint8_t bytes[3 * Bytes + 1];
        for (int i = 0; i < Bytes; ++i) {
            const uint32_t repeated = mask[i] * 0x00010101u;
            __builtin_memcpy(bytes + 3 * i, &repeated, 4);
        }
        out[0] = Load(bytes);
        out[1] = Load(bytes + Bytes);
        out[2] = Load(bytes + 2 * Bytes);
    }

private:
    static T BlendHalf(T s, T d, T t) { return BlendTwice(s, d, _mm_add_epi16(t, t)); }
    static T BlendTwice(T s, T d, T twice)
    {
        const T difference = _mm_slli_epi16(_mm_sub_epi16(d, s), 7);
        return _mm_add_epi16(s, _mm_mulhi_epi16(difference, twice));
    }
};

} // namespace
