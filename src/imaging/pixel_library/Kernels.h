#pragma once
// The vectorised loops of the pixel library, written once over a vector type V
// (VectorSse2.h, VectorAvx2.h) and compiled once per instruction set. Each
// kernel takes a count of units like the plain routine it stands for, walks
// whole vectors (or, for pixels with a mask or a colour, groups of V::Bytes
// pixels: three vectors) and leaves the end of each row to that plain routine.
//
// Everything here has internal linkage: the file is compiled with different
// instruction sets, and no function may be shared between those copies.

#include "imaging/PixelRoutines.h"
#include "imaging/pixel_library/KernelTable.h"

#include <cstdint>

namespace {

template<class V>
struct TKernels {
    using T = typename V::T;
    static constexpr int Group = V::Bytes;         // pixels per group
    static constexpr int GroupBytes = 3 * V::Bytes; // their bytes

    static int32_t Whole(int32_t count, int32_t unit) { return count - count % unit; }

    static void CopyBytes(const uint8_t* source, uint8_t* dest, int32_t bytes)
    {
        int32_t i = 0;
        for (; i + V::Bytes <= bytes; i += V::Bytes)
            V::Store(dest + i, V::Load(source + i));
        for (; i < bytes; ++i)
            dest[i] = source[i];
    }

    static void Alpha(const uint8_t* source, uint8_t* dest, int32_t sourceSkip, int32_t destSkip,
                      int32_t bytes, int32_t rows, int32_t alpha)
    {
        if (bytes <= 0)
            return;
        const int a = alpha & 0xFF;
        const int32_t whole = Whole(bytes, V::Bytes);
        const auto blend = V::PrepareBlend(a);
        for (int32_t row = 0; row < rows; ++row) {
            if (a == 0) {
                CopyBytes(source, dest, bytes);
            } else {
                for (int32_t i = 0; i < whole; i += V::Bytes)
                    V::Store(dest + i, V::Blend(V::Load(source + i), V::Load(dest + i), blend));
                PlainAlphaSimple(source + whole, dest + whole, 0, 0, bytes - whole, 1, a);
            }
            source += bytes + sourceSkip;
            dest += bytes + destSkip;
        }
    }

    // Alpha with the pixels below read from under and the result written to
    // dest: each byte is read once from each picture and written once.
    // (Alpha keeps its own loop: through this one, with under and dest the
    // same, the SSE2 build blends about a sixth slower.)
    static void AlphaCopy(const uint8_t* source, const uint8_t* under, uint8_t* dest,
                          int32_t sourceSkip, int32_t underSkip, int32_t destSkip, int32_t bytes,
                          int32_t rows, int32_t alpha)
    {
        if (bytes <= 0)
            return;
        const int a = alpha & 0xFF;
        const int32_t whole = Whole(bytes, V::Bytes);
        const auto blend = V::PrepareBlend(a);
        for (int32_t row = 0; row < rows; ++row) {
            if (a == 0) {
                CopyBytes(source, dest, bytes);
            } else {
                for (int32_t i = 0; i < whole; i += V::Bytes)
                    V::Store(dest + i, V::Blend(V::Load(source + i), V::Load(under + i), blend));
                PlainAlphaCopy(source + whole, under + whole, dest + whole, 0, 0, 0,
                               bytes - whole, 1, a);
            }
            source += bytes + sourceSkip;
            under += bytes + underSkip;
            dest += bytes + destSkip;
        }
    }

    // Blends groups of pixels through their mask bytes: weigh(mask) gives the
    // transparency of every byte and where the destination stays as it is;
    // loadSource(i) the source bytes of the group's i-th vector.
    template<class Weigh, class LoadSource>
    static void MaskedGroup(uint8_t* dest, const uint8_t* mask, Weigh weigh, LoadSource loadSource)
    {
        T spread[3];
        V::ExpandMask(mask, spread);
        for (int i = 0; i < 3; ++i) {
            T t;
            T keep;
            weigh(spread[i], t, keep);
            const T d = V::Load(dest + i * V::Bytes);
            V::Store(dest + i * V::Bytes, V::Select(keep, d, V::Blend(loadSource(i), d, t)));
        }
    }

    static void Watermark(const uint8_t* mask, uint8_t* dest, int32_t maskSkip, int32_t destSkip,
                          int32_t pixels, int32_t rows, int32_t red, int32_t green, int32_t blue)
    {
        if (pixels <= 0)
            return;
        alignas(32) uint8_t pattern[GroupBytes];
        const uint8_t color[3] = {uint8_t(blue), uint8_t(green), uint8_t(red)};
        for (int i = 0; i < GroupBytes; ++i)
            pattern[i] = color[i % 3];
        const T colors[3] = {V::Load(pattern), V::Load(pattern + V::Bytes),
                             V::Load(pattern + 2 * V::Bytes)};
        const T opaque = V::Set8(255);
        const int32_t whole = Whole(pixels, Group);
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t p = 0; p < whole; p += Group) {
                if (V::AllEqual(V::Load(mask + p), opaque))
                    continue;
                MaskedGroup(
                    dest + 3 * p, mask + p,
                    [&](T m, T& t, T& keep) {
                        t = m;
                        keep = V::Equal(m, opaque);
                    },
                    [&](int i) { return colors[i]; });
            }
            PlainWatermark(mask + whole, dest + 3 * whole, 0, 0, pixels - whole, 1, red, green,
                           blue);
            mask += pixels + maskSkip;
            dest += 3 * pixels + destSkip;
        }
    }

    // The three masked source blends share everything but the weighing. With
    // skipOpaque, groups whose mask is 255 throughout are left alone (masks
    // are mostly wholly transparent or wholly opaque).
    template<class Weigh, class Plain>
    static void MaskedSource(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                             int32_t sourceSkip, int32_t destSkip, int32_t maskSkip,
                             int32_t pixels, int32_t rows, bool skipOpaque, Weigh weigh,
                             Plain plain)
    {
        if (pixels <= 0)
            return;
        const T opaque = V::Set8(255);
        const int32_t whole = Whole(pixels, Group);
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t p = 0; p < whole; p += Group) {
                if (skipOpaque && V::AllEqual(V::Load(mask + p), opaque))
                    continue;
                const uint8_t* s = source + 3 * p;
                MaskedGroup(dest + 3 * p, mask + p, weigh,
                            [s](int i) { return V::Load(s + i * V::Bytes); });
            }
            plain(source + 3 * whole, dest + 3 * whole, mask + whole, pixels - whole);
            source += 3 * pixels + sourceSkip;
            dest += 3 * pixels + destSkip;
            mask += pixels + maskSkip;
        }
    }

    static void AlphaMask(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                          int32_t sourceSkip, int32_t destSkip, int32_t maskSkip, int32_t pixels,
                          int32_t rows)
    {
        const T opaque = V::Set8(255);
        MaskedSource(
            source, dest, mask, sourceSkip, destSkip, maskSkip, pixels, rows, true,
            [opaque](T m, T& t, T& keep) {
                t = m;
                keep = V::Equal(m, opaque);
            },
            [](const uint8_t* s, uint8_t* d, const uint8_t* m, int32_t count) {
                PlainAlphaMask(s, d, m, 0, 0, 0, count, 1);
            });
    }

    static void AlphaPlus(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                          int32_t sourceSkip, int32_t destSkip, int32_t maskSkip, int32_t pixels,
                          int32_t rows, int32_t alpha)
    {
        // k := m + alpha, 255 and above keep the destination: a saturating
        // add reaches exactly 255 there.
        const T opaque = V::Set8(255);
        const T amount = V::Set8(alpha & 0xFF);
        MaskedSource(
            source, dest, mask, sourceSkip, destSkip, maskSkip, pixels, rows, true,
            [opaque, amount](T m, T& t, T& keep) {
                t = V::AddSaturated(m, amount);
                keep = V::Equal(t, opaque);
            },
            [alpha](const uint8_t* s, uint8_t* d, const uint8_t* m, int32_t count) {
                PlainAlphaPlus(s, d, m, 0, 0, 0, count, 1, alpha);
            });
    }

    static void AlphaMinus(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                           int32_t sourceSkip, int32_t destSkip, int32_t maskSkip, int32_t pixels,
                           int32_t rows, int32_t alpha)
    {
        // Where m <= alpha the saturating subtraction gives 0: a copy.
        const T amount = V::Set8(alpha & 0xFF);
        const T never = V::Set8(0);
        MaskedSource(
            source, dest, mask, sourceSkip, destSkip, maskSkip, pixels, rows, false,
            [amount, never](T m, T& t, T& keep) {
                t = V::SubSaturated(m, amount);
                keep = never;
            },
            [alpha](const uint8_t* s, uint8_t* d, const uint8_t* m, int32_t count) {
                PlainAlphaMinus(s, d, m, 0, 0, 0, count, 1, alpha);
            });
    }

    // Applies op to every whole vector of each row, the plain routine to the rest.
    template<class Op, class Plain>
    static void InPlaceBytes(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows, Op op,
                             Plain plain)
    {
        if (bytes <= 0)
            return;
        const int32_t whole = Whole(bytes, V::Bytes);
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t i = 0; i < whole; i += V::Bytes)
                V::Store(pixels + i, op(V::Load(pixels + i)));
            plain(pixels + whole, bytes - whole);
            pixels += bytes + skip;
        }
    }

    static void Invert(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows)
    {
        const T ones = V::Set8(255);
        InPlaceBytes(
            pixels, skip, bytes, rows, [ones](T v) { return V::Xor(v, ones); },
            [](uint8_t* p, int32_t count) { PlainInvert(p, 0, count, 1); });
    }

    // Every byte combined with the amount by op; plain for the rest.
    template<class Op>
    static void WithAmount(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows,
                           int32_t amount, Op op, TAdditionProc plain)
    {
        const T v = V::Set8(amount & 0xFF);
        InPlaceBytes(
            pixels, skip, bytes, rows, [v, op](T x) { return op(x, v); },
            [amount, plain](uint8_t* p, int32_t count) { plain(p, 0, count, 1, amount); });
    }

    static void AdditionPlus(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows,
                             int32_t amount)
    {
        WithAmount(
            pixels, skip, bytes, rows, amount, [](T x, T v) { return V::AddSaturated(x, v); },
            &PlainAdditionPlus);
    }

    static void AdditionMinus(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows,
                              int32_t amount)
    {
        WithAmount(
            pixels, skip, bytes, rows, amount, [](T x, T v) { return V::SubSaturated(x, v); },
            &PlainAdditionMinus);
    }

    static void AdditionRGB(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows,
                            int32_t redPlus, int32_t greenPlus, int32_t bluePlus,
                            int32_t redMinus, int32_t greenMinus, int32_t blueMinus)
    {
        if (count <= 0)
            return;
        const int16_t change[3] = {int16_t((bluePlus & 0xFF) - (blueMinus & 0xFF)),
                                   int16_t((greenPlus & 0xFF) - (greenMinus & 0xFF)),
                                   int16_t((redPlus & 0xFF) - (redMinus & 0xFF))};
        int16_t pattern[GroupBytes];
        for (int i = 0; i < GroupBytes; ++i)
            pattern[i] = change[i % 3];
        const typename V::TChange changes[3] = {V::PrepareChange(pattern),
                                                V::PrepareChange(pattern + V::Bytes),
                                                V::PrepareChange(pattern + 2 * V::Bytes)};
        const int32_t whole = Whole(count, Group);
        for (int32_t row = 0; row < rows; ++row) {
            for (int32_t p = 0; p < whole; p += Group) {
                uint8_t* group = pixels + 3 * p;
                for (int i = 0; i < 3; ++i) {
                    uint8_t* at = group + i * V::Bytes;
                    V::Store(at, V::AddClamped(V::Load(at), changes[i]));
                }
            }
            PlainAdditionRGB(pixels + 3 * whole, 0, count - whole, 1, redPlus, greenPlus, bluePlus,
                             redMinus, greenMinus, blueMinus);
            pixels += 3 * count + skip;
        }
    }

    // The colour filters have vector loops only where an instruction set
    // brings its own (KernelsAvx2.cpp); the plain routines serve elsewhere.
    static TKernelTable Table()
    {
        return {&Alpha,           &Watermark,        &AlphaMask,    &AlphaPlus,
                &AlphaMinus,      &Invert,           &AdditionPlus, &AdditionMinus,
                &AdditionRGB,     &PlainSaturation,  &PlainColorize, &AlphaCopy};
    }
};

} // namespace
