/*
 * Plain versions of the pixel routines, working on rows of bytes or of 3-byte pixels in blue,
 * green, red order. Every routine takes skips, the bytes between the end of one row and the start
 * of the next, rather than strides, and does nothing for a count of 0 or less. MaskedRows and
 * ByteRows walk the rows for the masked blends and for the per-byte changes. PlainColorize builds
 * one TColorizer per call, which divides through a TBandDivider, and feeds it one row of every
 * band at a time.
 */
#include "imaging/PixelRoutines.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <type_traits>
#include <vector>

// Written as plain loops over contiguous bytes with 16-bit arithmetic, so that
// an optimising compiler can vectorise the simple ones by itself.

namespace {

// s + floor((d - s) * t / 256), which equals floor((s * (256 - t) + d * t) / 256)
// and so needs no signed arithmetic (t in 0..256).
inline uint8_t Blend(unsigned source, unsigned dest, unsigned t)
{
    // t is the weight of dest. Example: source 100, dest 200, t 64 gives (19200 + 12800) >> 8 =
    // 125, which is 100 + floor(100 * 64 / 256).
    return static_cast<uint8_t>((source * (256 - t) + dest * t) >> 8);
}

inline unsigned AsByte(int32_t value)
{
    // Only the low byte counts: 256 becomes 0 and -1 becomes 255.
    return static_cast<unsigned>(value) & 0xFF;
}

inline uint8_t ClampByte(int value)
{
    return static_cast<uint8_t>(value < 0 ? 0 : value > 255 ? 255 : value);
}

inline void BlendPixel(const uint8_t* source, uint8_t* dest, unsigned t)
{
    dest[0] = Blend(source[0], dest[0], t);
    dest[1] = Blend(source[1], dest[1], t);
    dest[2] = Blend(source[2], dest[2], t);
}

inline void CopyPixel(const uint8_t* source, uint8_t* dest)
{
    dest[0] = source[0];
    dest[1] = source[1];
    dest[2] = source[2];
}

// Runs pixel(source, dest, maskByte) over every pixel of the rows.
template<class Pixel>
void MaskedRows(const uint8_t* source, uint8_t* dest, const uint8_t* mask, int32_t sourceSkip,
                int32_t destSkip, int32_t maskSkip, int32_t pixels, int32_t rows, Pixel pixel)
{
    // Mask rows advance by one byte a pixel, picture rows by three, each plus its own skip.
    if (pixels <= 0)
        return;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < pixels; ++i)
            pixel(source + 3 * i, dest + 3 * i, mask[i]);
        source += 3 * pixels + sourceSkip;
        dest += 3 * pixels + destSkip;
        mask += pixels + maskSkip;
    }
}

// Runs byte(value) -> value over every byte of the rows, in place.
template<class Byte>
void ByteRows(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows, Byte byte)
{
    if (bytes <= 0)
        return;
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < bytes; ++i)
            pixels[i] = byte(pixels[i]);
        pixels += bytes + skip;
    }
}

} // namespace

// Passing dest as under, with destSkip as its skip, makes both pointers walk the same bytes, and
// each byte is read before it is written.
void PlainAlphaSimple(const uint8_t* source, uint8_t* dest, int32_t sourceSkip, int32_t destSkip,
                      int32_t bytes, int32_t rows, int32_t alpha)
{
    // Blending in place is the copying blend over the picture itself.
    PlainAlphaCopy(source, dest, dest, sourceSkip, destSkip, destSkip, bytes, rows, alpha);
}

void PlainAlphaCopy(const uint8_t* source, const uint8_t* under, uint8_t* dest, int32_t sourceSkip,
                    int32_t underSkip, int32_t destSkip, int32_t bytes, int32_t rows,
                    int32_t alpha)
{
    if (bytes <= 0)
        return;
    // Alpha 0 copies the source. Alpha 255 gives s + floor((d - s) * 255 / 256), one step short of
    // d: s 0 and d 255 give 254.
    const unsigned a = AsByte(alpha);
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < bytes; ++i)
            dest[i] = Blend(source[i], under[i], a);
        source += bytes + sourceSkip;
        under += bytes + underSkip;
        dest += bytes + destSkip;
    }
}

void PlainWatermark(const uint8_t* mask, uint8_t* dest, int32_t maskSkip, int32_t destSkip,
                    int32_t pixels, int32_t rows, int32_t red, int32_t green, int32_t blue)
{
    if (pixels <= 0)
        return;
    // The colour bytes are stored blue, green, red to match the pixel layout.
    const uint8_t color[3] = {static_cast<uint8_t>(AsByte(blue)),
                              static_cast<uint8_t>(AsByte(green)),
                              static_cast<uint8_t>(AsByte(red))};
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < pixels; ++i) {
            // Mask 255 keeps the pixel and mask 0 paints the full colour. In between, the mask is
            // the weight of the old pixel, so mask 128 gives about half of each.
            if (mask[i] != 255)
                BlendPixel(color, dest + 3 * i, mask[i]);
        }
        dest += 3 * pixels + destSkip;
        mask += pixels + maskSkip;
    }
}

void PlainAlphaMask(const uint8_t* source, uint8_t* dest, const uint8_t* mask, int32_t sourceSkip,
                    int32_t destSkip, int32_t maskSkip, int32_t pixels, int32_t rows)
{
    MaskedRows(source, dest, mask, sourceSkip, destSkip, maskSkip, pixels, rows,
               [](const uint8_t* s, uint8_t* d, unsigned m) {
                   // The same mask rule as the watermark: 0 takes the source, 255 keeps dest, and
                   // other values blend with the mask as dest's weight.
                   if (m == 0)
                       CopyPixel(s, d);
                   else if (m != 255)
                       BlendPixel(s, d, m);
               });
}

void PlainAlphaPlus(const uint8_t* source, uint8_t* dest, const uint8_t* mask, int32_t sourceSkip,
                    int32_t destSkip, int32_t maskSkip, int32_t pixels, int32_t rows,
                    int32_t alpha)
{
    const unsigned a = AsByte(alpha);
    MaskedRows(source, dest, mask, sourceSkip, destSkip, maskSkip, pixels, rows,
               [a](const uint8_t* s, uint8_t* d, unsigned m) {
                   // The alpha raises every mask value: mask 100 and alpha 100 blend with weight
                   // 200, and a sum of 255 or more keeps dest.
                   const unsigned k = m + a;
                   if (k < 255)
                       BlendPixel(s, d, k);
               });
}

void PlainAlphaMinus(const uint8_t* source, uint8_t* dest, const uint8_t* mask,
                     int32_t sourceSkip, int32_t destSkip, int32_t maskSkip, int32_t pixels,
                     int32_t rows, int32_t alpha)
{
    const unsigned a = AsByte(alpha);
    MaskedRows(source, dest, mask, sourceSkip, destSkip, maskSkip, pixels, rows,
               [a](const uint8_t* s, uint8_t* d, unsigned m) {
                   // The alpha lowers every mask value: mask 200 and alpha 50 blend with weight
                   // 150, and a mask at or below the alpha copies the source.
                   if (m > a)
                       BlendPixel(s, d, m - a);
                   else
                       CopyPixel(s, d);
               });
}

void PlainInvert(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows)
{
    ByteRows(pixels, skip, bytes, rows, [](uint8_t v) { return static_cast<uint8_t>(255 - v); });
}

void PlainAdditionPlus(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows, int32_t amount)
{
    const unsigned v = AsByte(amount);
    ByteRows(pixels, skip, bytes, rows, [v](uint8_t b) {
        // The amount is taken modulo 256 and the sum is clamped: 200 + 100 gives 255.
        const unsigned sum = b + v;
        return static_cast<uint8_t>(sum > 255 ? 255 : sum);
    });
}

void PlainAdditionMinus(uint8_t* pixels, int32_t skip, int32_t bytes, int32_t rows,
                        int32_t amount)
{
    const unsigned v = AsByte(amount);
    // Subtracts and stops at 0: 50 - 80 gives 0.
    ByteRows(pixels, skip, bytes, rows,
             [v](uint8_t b) { return static_cast<uint8_t>(b > v ? b - v : 0); });
}

void PlainAdditionRGB(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows, int32_t redPlus,
                      int32_t greenPlus, int32_t bluePlus, int32_t redMinus, int32_t greenMinus,
                      int32_t blueMinus)
{
    if (count <= 0)
        return;
    // Per byte of a pixel: blue, green, red.
    const int change[3] = {int(AsByte(bluePlus)) - int(AsByte(blueMinus)),
                           int(AsByte(greenPlus)) - int(AsByte(greenMinus)),
                           int(AsByte(redPlus)) - int(AsByte(redMinus))};
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < 3 * count; i += 3) {
            pixels[i] = ClampByte(pixels[i] + change[0]);
            pixels[i + 1] = ClampByte(pixels[i + 1] + change[1]);
            pixels[i + 2] = ClampByte(pixels[i + 2] + change[2]);
        }
        pixels += 3 * count + skip;
    }
}

namespace {

// floor(a / 256) for any sign.
int64_t FloorDiv256(int64_t a)
{
    // Rounds toward minus infinity: -1 gives -1, -256 gives -1 and -257 gives -2, where plain
    // division would give 0, -1 and -1.
    return a >= 0 ? a / 256 : -((-a + 255) / 256);
}

} // namespace

void PlainSaturation(uint8_t* pixels, int32_t skip, int32_t count, int32_t rows, int32_t amount)
{
    if (count <= 0)
        return;
    // Clamping keeps (i + 1) * a within 2^24 and the table values within int32_t.
    const int32_t a = std::clamp(amount, -65536, 65536);
    std::array<int32_t, 256> scaled;
    // scaled[v] is floor((v + 1) * a / 256): a = 256 gives v + 1, and a = 0 gives 0.
    for (int i = 0; i < 256; ++i)
        scaled[size_t(i)] = int32_t(FloorDiv256(int64_t(i + 1) * a));
    // g - T[g] by the sum of the three bytes.
    std::array<int32_t, 768> base;
    // Indexed by the sum of a pixel's bytes, at most 765, so the gray level g = sum / 3 needs no
    // division per pixel.
    for (int sum = 0; sum < 768; ++sum)
        base[size_t(sum)] = sum / 3 - scaled[size_t(sum / 3)];
    for (int32_t row = 0; row < rows; ++row) {
        for (int32_t i = 0; i < 3 * count; i += 3) {
            uint8_t* p = pixels + i;
            // Each byte becomes T[v] + g - T[g]. Example with a = 512 and pixel (30, 60, 90): g =
            // 60, T[v] = 2v + 2 and base = 60 - 122 = -62, giving (0, 60, 120), twice as far from
            // gray. a = 256 leaves the pixel unchanged, and a = 0 turns it into (60, 60, 60).
            const int32_t b = base[size_t(p[0] + p[1] + p[2])];
            p[0] = ClampByte(scaled[p[0]] + b);
            p[1] = ClampByte(scaled[p[1]] + b);
            p[2] = ClampByte(scaled[p[2]] + b);
        }
        pixels += 3 * count + skip;
    }
}

namespace {

// floor(x / divisor) for the divisors 256..Largest by one multiplication.
// With magic = floor(2^40 / divisor) + 1 the error of x * magic / 2^40 stays
// below x / 2^40, which is below 1 / divisor while x < 2^40 / divisor: then
// it never reaches the next integer. Every x here is below 2^17 times the
// band count, so that holds up to a few hundred bands; beyond, the divider
// divides.
class TBandDivider {
public:
    // Magic factors are built only for 200 bands or fewer; more bands use plain division.
    explicit TBandDivider(int32_t bands) : exact_(bands <= 200)
    {
        const int32_t largest = bands * 255;
        if (exact_) {
            // One factor per divisor from 256 to bands * 255. With one band the table has a single
            // unused entry and the loop does not run.
            magic_.resize(size_t(std::max(largest - 255, 0)) + 1);
            for (int32_t d = 256; d <= largest; ++d)
                magic_[size_t(d - 256)] = (uint64_t(1) << 40) / uint64_t(d) + 1;
        }
    }
    uint32_t Divide(uint64_t x, uint32_t divisor) const
    {
        if (!exact_)
            return static_cast<uint32_t>(x / divisor);
        // The divisor is a pixel's mask sum, from 256 up to bands * 255, so the index stays inside
        // the table.
        return static_cast<uint32_t>((x * magic_[divisor - 256]) >> 40);
    }

private:
    bool exact_;
    std::vector<uint64_t> magic_;
};

uint8_t Recolor(uint32_t s, uint32_t sum, uint64_t weighted, const TBandDivider& divider)
{
    const uint64_t scaled = (uint64_t(s) * weighted) >> 8;
    // Below 256, the uncovered weight 255 - sum keeps part of the source. One white band at 255
    // turns 200 into (0 * 200 + 50800) >> 8 = 198.
    if (sum < 256)
        return static_cast<uint8_t>(((255 - sum) * s + scaled) >> 8);
    // From 256 up, the colours are averaged by mask. Two bands at 255 with colours 255 and 0 turn
    // 200 into 50800 / 510 = 99.
    return static_cast<uint8_t>(divider.Divide(scaled, sum));
}

// What one call needs: the band colours, the divider, and for each band the
// factors that recolour a picture byte under that band alone at 255:
// floor(floor(s * c * 255 / 256) / 256) = (s * c * 255) >> 16, one 16-bit
// high multiplication per byte. Most of a colour map lies wholly inside one
// band or outside all, and is done 8 pixels at a time.
class TColorizer {
public:
    static constexpr int Block = 8; // pixels

    TColorizer(const uint8_t* colors, int32_t bands)
        : bands_(bands), colors_(colors, colors + 3 * size_t(bands)), whole_(size_t(bands)),
          divider_(bands)
    {
        for (size_t t = 0; t < size_t(bands); ++t) {
            // Each band's colour times 255, its three bytes repeated for the eight pixels of a
            // block.
            for (size_t j = 0; j < 3 * Block; ++j)
                whole_[t][j] = uint16_t(colors_[3 * t + j % 3] * 255);
        }
    }

    // One row; Bands is the band count when fixed at compile time (0: any).
    template<int Bands>
    void Row(const uint8_t* s, uint8_t* d, const uint8_t* const* band, int32_t width) const
    {
        const int32_t count = Bands > 0 ? Bands : bands_;
        int32_t i = 0;
        for (; i + Block <= width; i += Block) {
            // Whole blocks outside every band, or wholly inside one.
            int32_t clear = 0, full = 0, fullBand = 0;
            for (int32_t t = 0; t < count; ++t) {
                uint64_t m;
                // Reads the block's eight mask bytes as one 64-bit word: 0 means uncovered, and
                // all ones means 255 throughout.
                std::memcpy(&m, band[t] + i, sizeof m);
                clear += m == 0;
                if (m == ~uint64_t(0)) {
                    ++full;
                    fullBand = t;
                }
            }
            // If no band touches the block, the source is copied (memmove allows the buffers to
            // overlap). If one band is at 255 throughout and all others are clear, the whole block
            // is multiplied at once. Anything else goes pixel by pixel.
            if (clear == count)
                std::memmove(d + 3 * i, s + 3 * i, 3 * Block);
            else if (full == 1 && clear == count - 1)
                WholeBlock(s + 3 * i, d + 3 * i, whole_[size_t(fullBand)]);
            else
                Pixels<Bands>(s, d, band, i, i + Block);
        }
        // The last width % 8 pixels, or the whole row when it is shorter than a block.
        Pixels<Bands>(s, d, band, i, width);
    }

    void AnyRow(const uint8_t* s, uint8_t* d, const uint8_t* const* band, int32_t width) const
    {
        // One to four bands run with a count fixed at compile time. Zero or more than four use the
        // run-time count, and zero bands copy every pixel.
        switch (bands_) {
        case 1:
            return Row<1>(s, d, band, width);
        case 2:
            return Row<2>(s, d, band, width);
        case 3:
            return Row<3>(s, d, band, width);
        case 4:
            return Row<4>(s, d, band, width);
        default:
            return Row<0>(s, d, band, width);
        }
    }

private:
    using TWholeFactors = std::array<uint16_t, 3 * Block>;

    static void WholeBlock(const uint8_t* s, uint8_t* d, const TWholeFactors& factors)
    {
        for (int j = 0; j < 3 * Block; ++j)
            d[j] = uint8_t((uint32_t(s[j]) * factors[size_t(j)]) >> 16);
    }

    // Pixels first..end of the row, one by one.
    template<int Bands>
    void Pixels(const uint8_t* s, uint8_t* d, const uint8_t* const* band, int32_t first,
                int32_t end) const
    {
        const int32_t count = Bands > 0 ? Bands : bands_;
        // Any band count may need more than 32 bits.
        using TSum = std::conditional_t<Bands == 0, uint64_t, uint32_t>;
        for (int32_t i = first; i < end; ++i) {
            const uint8_t* sp = s + 3 * i;
            uint8_t* dp = d + 3 * i;
            uint32_t sum = 0;
            TSum weighted[3] = {0, 0, 0};
            for (int32_t t = 0; t < count; ++t) {
                const uint32_t m = band[t][i];
                sum += m;
                for (size_t c = 0; c < 3; ++c)
                    weighted[c] += TSum(colors_[3 * size_t(t) + c] * m);
            }
            // An uncovered pixel is copied unchanged.
            if (sum == 0) {
                std::memmove(dp, sp, 3);
                continue;
            }
            for (int c = 0; c < 3; ++c)
                dp[c] = Recolor(sp[c], sum, weighted[c], divider_);
        }
    }

    int32_t bands_;
    std::vector<uint32_t> colors_;
    std::vector<TWholeFactors> whole_;
    TBandDivider divider_;
};

} // namespace

void PlainColorize(const uint8_t* source, uint8_t* dest, const uint8_t* bands, int32_t sourceSkip,
                   int32_t destSkip, int32_t bandsSkip, int32_t count, int32_t rows,
                   int32_t bandCount, int32_t bandDistance, const uint8_t* colors)
{
    if (count <= 0)
        return;
    // A negative band count is treated as none, which copies the source rows.
    const int32_t n = std::max(bandCount, 0);
    const TColorizer colorizer(colors, n);
    std::vector<const uint8_t*> band(static_cast<size_t>(n), nullptr);
    for (int32_t row = 0; row < rows; ++row) {
        // Band t's row lies t * bandDistance bytes past the current band row.
        for (int32_t t = 0; t < n; ++t)
            band[size_t(t)] = bands + int64_t(t) * bandDistance;
        colorizer.AnyRow(source, dest, band.data(), count);
        source += 3 * count + sourceSkip;
        dest += 3 * count + destSkip;
        // All bands share one row pointer, advanced by count plus bandsSkip.
        if (n > 0)
            bands += count + bandsSkip;
    }
}
