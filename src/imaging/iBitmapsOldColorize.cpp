// DrawColorized: a gray picture recoloured by the bands of a mask (the colour
// visualisation paints walls, roofs and joinery this way).
//
// The mask is n picture heights tall (n = mask visible height div picture
// visible height); band t is its t-th picture-sized slice from the top, with
// colour t of the list (white without one). Per pixel and channel, with the
// picture byte s, the band bytes m_t, S = sum of m_t, W = sum of colour_t * m_t:
//   S = 0:        d := s
//   S < 256:      d := floor(((255 - S) * s + floor(s * W / 256)) / 256)
//   S >= 256:     d := trunc(s * W / (S * 256))

#include "imaging/iBitmapsOld.h"
#include "imaging/iBitmapsOldClipping.h"

#include <algorithm>
#include <array>
#include <type_traits>
#include <cstring>
#include <vector>

namespace {

// floor(x / divisor) for the divisors 256..Largest by one multiplication.
// With magic = floor(2^40 / divisor) + 1 the error of x * magic / 2^40 stays
// below x / 2^40, which is below 1 / divisor while x < 2^40 / divisor: then
// it never reaches the next integer. Every x here is below 2^17 times the
// band count, so that holds up to a few hundred bands; beyond, the divider
// divides.
class TBandDivider {
public:
    explicit TBandDivider(int32_t bands) : exact_(bands <= 200)
    {
        const int32_t largest = bands * 255;
        if (exact_) {
            magic_.resize(size_t(std::max(largest - 255, 0)) + 1);
            for (int32_t d = 256; d <= largest; ++d)
                magic_[size_t(d - 256)] = (uint64_t(1) << 40) / uint64_t(d) + 1;
        }
    }
    uint32_t Divide(uint64_t x, uint32_t divisor) const
    {
        if (!exact_)
            return static_cast<uint32_t>(x / divisor);
        return static_cast<uint32_t>((x * magic_[divisor - 256]) >> 40);
    }

private:
    bool exact_;
    std::vector<uint64_t> magic_;
};

struct TBandColor {
    uint32_t Channel[3]; // blue, green, red
};

uint8_t Recolor(uint32_t s, uint32_t sum, uint64_t weighted, const TBandDivider& divider)
{
    const uint64_t scaled = (uint64_t(s) * weighted) >> 8;
    if (sum < 256)
        return static_cast<uint8_t>(((255 - sum) * s + scaled) >> 8);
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

    TColorizer(const TiColors& colors, int32_t bands)
        : bands_(bands), colors_(size_t(bands), TBandColor{{255, 255, 255}}),
          whole_(size_t(bands)), divider_(bands)
    {
        for (int32_t t = 0; t < bands && size_t(t) < colors.size(); ++t) {
            const auto rgb = static_cast<uint32_t>(ColorToRGB(colors[size_t(t)]));
            colors_[size_t(t)] = {{rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF}};
        }
        for (int32_t t = 0; t < bands; ++t) {
            for (int j = 0; j < 3 * Block; ++j)
                whole_[size_t(t)][size_t(j)] = uint16_t(colors_[size_t(t)].Channel[j % 3] * 255);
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
                std::memcpy(&m, band[t] + i, sizeof m);
                clear += m == 0;
                if (m == ~uint64_t(0)) {
                    ++full;
                    fullBand = t;
                }
            }
            if (clear == count)
                std::memmove(d + 3 * i, s + 3 * i, 3 * Block);
            else if (full == 1 && clear == count - 1)
                WholeBlock(s + 3 * i, d + 3 * i, whole_[size_t(fullBand)]);
            else
                Pixels<Bands>(s, d, band, i, i + Block);
        }
        Pixels<Bands>(s, d, band, i, width);
    }

    void AnyRow(const uint8_t* s, uint8_t* d, const uint8_t* const* band, int32_t width) const
    {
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
                for (int c = 0; c < 3; ++c)
                    weighted[c] += TSum(colors_[size_t(t)].Channel[c] * m);
            }
            if (sum == 0) {
                std::memmove(dp, sp, 3);
                continue;
            }
            for (int c = 0; c < 3; ++c)
                dp[c] = Recolor(sp[c], sum, weighted[c], divider_);
        }
    }

    int32_t bands_;
    std::vector<TBandColor> colors_;
    std::vector<TWholeFactors> whole_;
    TBandDivider divider_;
};

} // namespace

void TiBitmap24::DrawColorized(const TiBitmap24& source, const TiBitmap8& bands, int32_t x,
                               int32_t y, const TRect& sourceRect, const TiColors& colors)
{
    const int32_t pictureHeight = source.VisibleHeight();
    if (bands.IsEmpty() || pictureHeight < 1)
        return;
    TiBlit blit;
    if (!ClipBlit(source, sourceRect, *this, x, y, blit))
        return;
    const int32_t n = bands.VisibleHeight() / pictureHeight;

    // Mask position of a picture pixel: the same place relative to the two
    // views, plus t picture heights for band t. The blit keeps to what the
    // mask holds.
    const int32_t columnShift = bands.View().Left - source.View().Left;
    const int32_t rowShift = bands.View().Top - source.View().Top;
    if (n > 0) {
        const int64_t firstColumn = std::max<int64_t>(blit.SourceLeft, -int64_t(columnShift));
        const int64_t endColumn = std::min<int64_t>(int64_t(blit.SourceLeft) + blit.Width,
                                                    int64_t(bands.Width()) - columnShift);
        const int64_t lastBandTop = int64_t(rowShift) + int64_t(n - 1) * pictureHeight;
        const int64_t firstRow = std::max<int64_t>(blit.SourceTop, -int64_t(rowShift));
        const int64_t endRow = std::min<int64_t>(int64_t(blit.SourceTop) + blit.Height,
                                                 int64_t(bands.Height()) - lastBandTop);
        if (endColumn - firstColumn < 1 || endRow - firstRow < 1)
            return;
        blit.DestLeft += int32_t(firstColumn - blit.SourceLeft);
        blit.DestTop += int32_t(firstRow - blit.SourceTop);
        blit.SourceLeft = int32_t(firstColumn);
        blit.SourceTop = int32_t(firstRow);
        blit.Width = int32_t(endColumn - firstColumn);
        blit.Height = int32_t(endRow - firstRow);
    }

    const TColorizer colorizer(colors, n);
    std::vector<const uint8_t*> band(static_cast<size_t>(n));
    for (int32_t row = 0; row < blit.Height; ++row) {
        const int32_t sourceY = blit.SourceTop + row;
        for (int32_t t = 0; t < n; ++t)
            band[size_t(t)] = bands.ScanLine(sourceY + rowShift + t * pictureHeight) +
                              blit.SourceLeft + columnShift;
        colorizer.AnyRow(source.ScanLine(sourceY) + int64_t(blit.SourceLeft) * 3,
                         ScanLine(blit.DestTop + row) + int64_t(blit.DestLeft) * 3, band.data(),
                         blit.Width);
    }
}
