/*
 * Converts pixel rows between every bitmap style and two working forms, 8-bit gray and 32-bit
 * colour. Per-style routine tables give a reader (style to form) and a writer (form to style).
 * TiRowReader returns the scan line itself when the bitmap already stores the form, and otherwise
 * converts into its own buffer. TiRowCopier joins a reader and a writer through one common form,
 * and moves bytes directly when both styles match and convert unchanged. Gray and 16-bit
 * conversions look up tables built once on first use, and palette writes go through
 * TiPaletteMatch's nearest-entry caches.
 */
#include "imaging/iBitmapsRows.h"

#include "core/Exceptions.h"
#include "core/iColors.h"

#include <algorithm>
#include <array>
#include <bit>

// The byte-level code indexes pixels in memory order, byte 0 blue and byte 2 red (see ChannelSum
// and the 16-bit writers). That order matches 0xAARRGGBB values only on a little-endian machine.
static_assert(std::endian::native == std::endian::little,
              "pixel values are kept in memory as little-endian 0xAARRGGBB");

namespace {

// --- Lookup tables, filled once from the colour conversions ---

struct TPixelTables {
    // By channel sum r + g + b (0 to 765).
    std::array<uint8_t, 766> Gray8 {};
    std::array<uint8_t, 766> Gray4 {};
    std::array<uint8_t, 766> Bit {};
    // A 5- or 6-bit channel widened to 8 bits.
    std::array<uint8_t, 32> Widen5 {};
    std::array<uint8_t, 64> Widen6 {};
    // One 8-bit channel's share of a 16-bit pixel.
    std::array<uint16_t, 256> Red565 {}, Green565 {}, Blue565 {};
    std::array<uint16_t, 256> Red555 {}, Green555 {}, Blue555 {};
    // A gray as a 16-bit pixel.
    std::array<uint16_t, 256> Gray565 {}, Gray555 {};

    // Every table is filled by calling the colour conversions themselves, so a table lookup gives
    // the same result as the function it replaces.
    TPixelTables()
    {
        for (int sum = 0; sum <= 765; ++sum) {
            // Any colour with this channel sum gives the same grays.
            const int red = std::min(sum, 255);
            // Fills red first, then green, then blue. Sum 300 becomes red 255, green 45, blue 0;
            // sum 700 becomes 255, 255, 190.
            const int green = std::min(sum - red, 255);
            const uint32_t color = ColorPack(0, uint8_t(red), uint8_t(green), uint8_t(sum - red - green));
            Gray8[sum] = ColorToGray8(color);
            Gray4[sum] = ColorToGray4(color);
            Bit[sum] = ColorToBit(color);
        }
        // Widening is read back from ColorFrom565's own blue field, and the 6-bit case from its
        // green field at bit 5. The 5-bit table serves red as well as every 5-5-5 channel.
        for (unsigned v = 0; v < 32; ++v)
            Widen5[v] = ColorBlue(ColorFrom565(uint16_t(v), 0));
        for (unsigned v = 0; v < 64; ++v)
            Widen6[v] = ColorGreen(ColorFrom565(uint16_t(v << 5), 0));
        for (unsigned v = 0; v < 256; ++v) {
            const auto c = uint8_t(v);
            // Each entry holds one channel's share of a 16-bit pixel, so the colour writers build
            // a pixel by ORing three lookups.
            Red565[v] = ColorTo565(ColorPack(0, c, 0, 0));
            Green565[v] = ColorTo565(ColorPack(0, 0, c, 0));
            Blue565[v] = ColorTo565(ColorPack(0, 0, 0, c));
            Red555[v] = ColorTo555(ColorPack(0, c, 0, 0));
            Green555[v] = ColorTo555(ColorPack(0, 0, c, 0));
            Blue555[v] = ColorTo555(ColorPack(0, 0, 0, c));
            Gray565[v] = Gray8To565(c);
            Gray555[v] = Gray8To555(c);
        }
    }
};

const TPixelTables& Tables()
{
    // Built on the first call from any routine; later calls return the same tables.
    static const TPixelTables tables;
    return tables;
}

// --- Pixel access by bit width ---

uint8_t Get1(const uint8_t* row, int32_t x)
{
    // Most significant bit first: x = 10 reads byte 1, shift 7 - 2 = 5.
    return row[x >> 3] >> (7 - (x & 7)) & 1;
}

uint8_t Get4(const uint8_t* row, int32_t x)
{
    const uint8_t byte = row[x >> 1];
    // Even x takes the high nibble; x = 5 reads the low nibble of byte 2.
    return (x & 1) ? byte & 15 : byte >> 4;
}

void Put1(uint8_t* row, int32_t x, uint8_t value)
{
    const auto mask = uint8_t(0x80 >> (x & 7));
    uint8_t& byte = row[x >> 3];
    // Only the low bit of value counts, and the byte's other seven pixels keep their bits.
    byte = uint8_t((byte & ~mask) | ((value & 1) ? mask : 0));
}

void Put4(uint8_t* row, int32_t x, uint8_t value)
{
    uint8_t& byte = row[x >> 1];
    // Only the low nibble of value is stored, and the byte's other pixel is left as it was.
    if (x & 1)
        byte = uint8_t((byte & 0xF0) | (value & 15));
    else
        byte = uint8_t((byte & 0x0F) | (value & 15) << 4);
}

uint16_t Load16(const uint8_t* p)
{
    uint16_t v;
    // memcpy reads the two bytes at any address, with no alignment requirement on the row.
    std::memcpy(&v, p, 2);
    return v;
}

void Store16(uint8_t* p, uint16_t v) { std::memcpy(p, &v, 2); }

// Bytes 0 to 2 are blue, green and red in both 24- and 32-bit pixels. The sum runs from 0 to 765,
// the range the channel-sum tables cover.
int ChannelSum(const uint8_t* bgr) { return bgr[0] + bgr[1] + bgr[2]; }

uint32_t Widen565(const TPixelTables& t, uint16_t p)
{
    // Red is bits 11-15, green 5-10 and blue 0-4, widened into 0x00RRGGBB with a top byte of 0.
    return uint32_t(t.Widen5[p >> 11]) << 16 | uint32_t(t.Widen6[p >> 5 & 63]) << 8 | t.Widen5[p & 31];
}

uint32_t Widen555(const TPixelTables& t, uint16_t p)
{
    // The masks drop bit 15, so it never reaches the colour.
    return uint32_t(t.Widen5[p >> 10 & 31]) << 16 | uint32_t(t.Widen5[p >> 5 & 31]) << 8 | t.Widen5[p & 31];
}

uint8_t GrayOf(const TPixelTables& t, uint32_t color)
{
    // Gray comes from the channel sum alone; the top byte of color is ignored.
    return t.Gray8[ColorRed(color) + ColorGreen(color) + ColorBlue(color)];
}

// --- Readers into 8-bit gray rows ---

void Gray1ToGray(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    for (int32_t i = 0; i < n; ++i)
        out[i] = Get1(row, x + i) ? 255 : 0;
}

void Gray4ToGray(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    // Scales 0..15 to 0..255: 15 * 17 = 255 and 8 * 17 = 136.
    for (int32_t i = 0; i < n; ++i)
        out[i] = uint8_t(Get4(row, x + i) * 17);
}

void Gray8ToGray(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    std::memcpy(out, row + x, size_t(n));
}

void Palette1ToGray(const uint8_t* row, int32_t x, int32_t n, const uint32_t* palette, uint8_t* out)
{
    const TPixelTables& t = Tables();
    for (int32_t i = 0; i < n; ++i)
        out[i] = GrayOf(t, palette[Get1(row, x + i)]);
}

void Palette4ToGray(const uint8_t* row, int32_t x, int32_t n, const uint32_t* palette, uint8_t* out)
{
    const TPixelTables& t = Tables();
    for (int32_t i = 0; i < n; ++i)
        out[i] = GrayOf(t, palette[Get4(row, x + i)]);
}

void Palette8ToGray(const uint8_t* row, int32_t x, int32_t n, const uint32_t* palette, uint8_t* out)
{
    const TPixelTables& t = Tables();
    // Converts all 256 entries once per call, so the palette must hold 256 readable entries. After
    // that, each pixel costs one lookup.
    uint8_t grays[256];
    for (int i = 0; i < 256; ++i)
        grays[i] = GrayOf(t, palette[i]);
    for (int32_t i = 0; i < n; ++i)
        out[i] = grays[row[x + i]];
}

void Color15ToGray(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    const TPixelTables& t = Tables();
    for (int32_t i = 0; i < n; ++i)
        out[i] = GrayOf(t, Widen555(t, Load16(row + 2 * (x + i))));
}

void Color16ToGray(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    const TPixelTables& t = Tables();
    for (int32_t i = 0; i < n; ++i)
        out[i] = GrayOf(t, Widen565(t, Load16(row + 2 * (x + i))));
}

void Color24ToGray(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    const auto& gray8 = Tables().Gray8;
    const uint8_t* p = row + 3 * x;
    // Channel order does not change a sum, so 24- and 32-bit rows use the same table.
    for (int32_t i = 0; i < n; ++i, p += 3)
        out[i] = gray8[ChannelSum(p)];
}

void Color32ToGray(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    const auto& gray8 = Tables().Gray8;
    const uint8_t* p = row + 4 * x;
    for (int32_t i = 0; i < n; ++i, p += 4)
        out[i] = gray8[ChannelSum(p)];
}

// --- Readers into 32-bit colour rows ---

void Gray1ToColor(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    // A set bit becomes white 0xFFFFFF, with a top byte of 0.
    for (int32_t i = 0; i < n; ++i)
        StorePixel32(out + 4 * i, Get1(row, x + i) ? 0xFFFFFFu : 0u);
}

void Gray4ToColor(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    // Multiplying by 0x111111 repeats the nibble in each channel, so 8 gives 0x888888.
    for (int32_t i = 0; i < n; ++i)
        StorePixel32(out + 4 * i, Get4(row, x + i) * 0x111111u);
}

void Gray8ToColor(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    // Multiplying by 0x010101 copies the gray into blue, green and red, so 0x40 gives 0x404040.
    for (int32_t i = 0; i < n; ++i)
        StorePixel32(out + 4 * i, row[x + i] * 0x010101u);
}

void Palette1ToColor(const uint8_t* row, int32_t x, int32_t n, const uint32_t* palette, uint8_t* out)
{
    for (int32_t i = 0; i < n; ++i)
        StorePixel32(out + 4 * i, palette[Get1(row, x + i)]);
}

void Palette4ToColor(const uint8_t* row, int32_t x, int32_t n, const uint32_t* palette, uint8_t* out)
{
    for (int32_t i = 0; i < n; ++i)
        StorePixel32(out + 4 * i, palette[Get4(row, x + i)]);
}

void Palette8ToColor(const uint8_t* row, int32_t x, int32_t n, const uint32_t* palette, uint8_t* out)
{
    for (int32_t i = 0; i < n; ++i)
        StorePixel32(out + 4 * i, palette[row[x + i]]);
}

void Color15ToColor(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    const TPixelTables& t = Tables();
    for (int32_t i = 0; i < n; ++i)
        StorePixel32(out + 4 * i, Widen555(t, Load16(row + 2 * (x + i))));
}

void Color16ToColor(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    const TPixelTables& t = Tables();
    for (int32_t i = 0; i < n; ++i)
        StorePixel32(out + 4 * i, Widen565(t, Load16(row + 2 * (x + i))));
}

void Color24ToColor(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    const uint8_t* p = row + 3 * x;
    // Four bytes at a time while the fourth belongs to the next pixel.
    int32_t i = 0;
    for (; i + 1 < n; ++i, p += 3)
        StorePixel32(out + 4 * i, LoadPixel32(p) & 0xFFFFFF);
    // The last pixel is built from its three bytes, so no read goes past the run's final byte. A
    // one-pixel run skips the loop above entirely.
    for (; i < n; ++i, p += 3)
        StorePixel32(out + 4 * i, uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0]);
}

void Color32ToColor(const uint8_t* row, int32_t x, int32_t n, const uint32_t*, uint8_t* out)
{
    // Copies each pixel's four bytes as stored, top byte included.
    std::memcpy(out, row + 4 * x, size_t(n) * 4);
}

// --- Writers from 8-bit gray rows ---

void GrayToGray1(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    // Each gray goes through Gray8ToBit, not through the channel-sum Bit table.
    for (int32_t i = 0; i < n; ++i)
        Put1(row, x + i, Gray8ToBit(in[i]));
}

void GrayToGray4(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    // Keeps the high nibble: 255 gives 15 and 0x87 gives 8.
    for (int32_t i = 0; i < n; ++i)
        Put4(row, x + i, in[i] >> 4);
}

void GrayToGray8(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    // memmove stays correct even when in lies inside the same row.
    std::memmove(row + x, in, size_t(n));
}

void GrayToPalette1(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch& match)
{
    // Each distinct gray is matched once, then served from TiPaletteMatch's cache.
    for (int32_t i = 0; i < n; ++i)
        Put1(row, x + i, match.NearestGray(in[i]));
}

void GrayToPalette4(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch& match)
{
    for (int32_t i = 0; i < n; ++i)
        Put4(row, x + i, match.NearestGray(in[i]));
}

void GrayToPalette8(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch& match)
{
    for (int32_t i = 0; i < n; ++i)
        row[x + i] = match.NearestGray(in[i]);
}

void GrayToColor15(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    const auto& gray555 = Tables().Gray555;
    for (int32_t i = 0; i < n; ++i)
        Store16(row + 2 * (x + i), gray555[in[i]]);
}

void GrayToColor16(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    const auto& gray565 = Tables().Gray565;
    for (int32_t i = 0; i < n; ++i)
        Store16(row + 2 * (x + i), gray565[in[i]]);
}

void GrayToColor24(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    uint8_t* p = row + 3 * x;
    for (int32_t i = 0; i < n; ++i, p += 3)
        p[0] = p[1] = p[2] = in[i];
}

void GrayToColor32(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    // The top byte is written as 0.
    for (int32_t i = 0; i < n; ++i)
        StorePixel32(row + 4 * (x + i), in[i] * 0x010101u);
}

// --- Writers from 32-bit colour rows ---

void ColorToGray1(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    const auto& bit = Tables().Bit;
    // Only bytes 0 to 2 are summed, so the top byte of each input pixel is never read.
    for (int32_t i = 0; i < n; ++i)
        Put1(row, x + i, bit[ChannelSum(in + 4 * i)]);
}

void ColorToGray4(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    const auto& gray4 = Tables().Gray4;
    for (int32_t i = 0; i < n; ++i)
        Put4(row, x + i, gray4[ChannelSum(in + 4 * i)]);
}

void ColorToGray8(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    const auto& gray8 = Tables().Gray8;
    for (int32_t i = 0; i < n; ++i)
        row[x + i] = gray8[ChannelSum(in + 4 * i)];
}

void ColorToPalette1(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch& match)
{
    // Matches the whole 32-bit value, so the top byte counts in the distance as well as the three
    // channels.
    for (int32_t i = 0; i < n; ++i)
        Put1(row, x + i, match.Nearest(LoadPixel32(in + 4 * i)));
}

void ColorToPalette4(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch& match)
{
    for (int32_t i = 0; i < n; ++i)
        Put4(row, x + i, match.Nearest(LoadPixel32(in + 4 * i)));
}

void ColorToPalette8(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch& match)
{
    for (int32_t i = 0; i < n; ++i)
        row[x + i] = match.Nearest(LoadPixel32(in + 4 * i));
}

void ColorToColor15(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    const TPixelTables& t = Tables();
    // Byte 0 is blue and byte 2 red. The three shares are ORed into one pixel, and the top byte is
    // not read.
    for (int32_t i = 0; i < n; ++i, in += 4)
        Store16(row + 2 * (x + i), uint16_t(t.Blue555[in[0]] | t.Green555[in[1]] | t.Red555[in[2]]));
}

void ColorToColor16(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    const TPixelTables& t = Tables();
    for (int32_t i = 0; i < n; ++i, in += 4)
        Store16(row + 2 * (x + i), uint16_t(t.Blue565[in[0]] | t.Green565[in[1]] | t.Red565[in[2]]));
}

void ColorToColor24(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    uint8_t* p = row + 3 * x;
    // Four bytes at a time while the fourth belongs to the next pixel, which
    // is written after it.
    int32_t i = 0;
    // The last pixel copies just three bytes, so nothing is written past the run. The byte after
    // it may be a pixel left untouched, or may lie beyond the row.
    for (; i + 1 < n; ++i, p += 3)
        StorePixel32(p, LoadPixel32(in + 4 * i));
    for (; i < n; ++i, p += 3)
        std::memcpy(p, in + 4 * i, 3);
}

void ColorToColor32(const uint8_t* in, uint8_t* row, int32_t x, int32_t n, TiPaletteMatch&)
{
    // memmove, because in may overlap the target run.
    std::memmove(row + 4 * x, in, size_t(n) * 4);
}

// --- Routine tables by style (ibNone has none) ---

constexpr TiRowReader::TRoutine grayReaders[] = {
    nullptr,        Gray1ToGray,    Gray4ToGray,   Gray8ToGray,   Palette1ToGray, Palette4ToGray,
    Palette8ToGray, Color15ToGray, Color16ToGray, Color24ToGray, Color32ToGray};

// Each table is indexed by the TiBitmapStyle value, so it must list its routines in that order:
// ibNone, then Gray1, Gray4, Gray8, Palette1, Palette4, Palette8, Color15, Color16, Color24,
// Color32.
constexpr TiRowReader::TRoutine colorReaders[] = {
    nullptr,         Gray1ToColor,   Gray4ToColor,   Gray8ToColor,   Palette1ToColor, Palette4ToColor,
    Palette8ToColor, Color15ToColor, Color16ToColor, Color24ToColor, Color32ToColor};

constexpr TiRowWriter::TRoutine grayWriters[] = {
    nullptr,        GrayToGray1,   GrayToGray4,   GrayToGray8,   GrayToPalette1, GrayToPalette4,
    GrayToPalette8, GrayToColor15, GrayToColor16, GrayToColor24, GrayToColor32};

constexpr TiRowWriter::TRoutine colorWriters[] = {
    nullptr,         ColorToGray1,   ColorToGray4,   ColorToGray8,   ColorToPalette1, ColorToPalette4,
    ColorToPalette8, ColorToColor15, ColorToColor16, ColorToColor24, ColorToColor32};

// All four tables must have this many entries; the reader and writer constructors check it with
// static_assert.
constexpr size_t styleCount = std::size(grayReaders);

template<class TRoutine, size_t N>
TRoutine RoutineFor(const TRoutine (&table)[N], TiBitmapStyle style)
{
    // A style past the table's end gets nullptr, as ibNone does, and the constructors turn that
    // into an exception.
    return style < N ? table[style] : nullptr;
}

bool IsNative(TiBitmapStyle style, TiRowForm form)
{
    // Only these two pairs store rows byte for byte in the form, so their scan lines can stand in
    // for converted rows.
    return (form == rfGray8 && style == ibGray8) || (form == rfColor32 && style == ibColor32);
}

} // namespace

TiRowForm CommonRowForm(const TiBitmap& a, const TiBitmap& b)
{
    // Both sides of a copy need one form: gray whenever either bitmap is gray, otherwise 32-bit
    // colour.
    return a.Gray() || b.Gray() ? rfGray8 : rfColor32;
}

// --- Palette matching ---

int NearestPaletteEntry(const uint32_t* palette, int count, uint32_t color)
{
    // Squared distance over all four bytes, top byte included. Example: for 0x102030, entry
    // 0x000000 scores 2304+1024+256 = 3584 and entry 0x202020 scores 256+0+256 = 512, so the
    // latter wins. The strict < keeps the lowest index on a tie, and a count of 0 returns 0.
    int best = 0;
    int bestDistance = -1;
    for (int i = 0; i < count; ++i) {
        int distance = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const int d = int(color >> shift & 0xFF) - int(palette[i] >> shift & 0xFF);
            distance += d * d;
        }
        if (bestDistance < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    return best;
}

TiPaletteMatch::TiPaletteMatch(const uint32_t* palette, int count) : palette_(palette), count_(count)
{
    // -1 marks a gray not looked up yet. Matched indexes run from 0 to 255, so int16_t holds both.
    std::fill(std::begin(grays_), std::end(grays_), int16_t(-1));
}

uint8_t TiPaletteMatch::Nearest(uint32_t color)
{
    // Caches only the last colour asked for, which pays off on runs of equal pixels; any other
    // colour searches the whole palette again.
    if (!hasLast_ || color != lastColor_) {
        lastColor_ = color;
        lastIndex_ = uint8_t(NearestPaletteEntry(palette_, count_, color));
        hasLast_ = true;
    }
    return lastIndex_;
}

uint8_t TiPaletteMatch::NearestGray(uint8_t gray)
{
    // One cached entry per gray level, matched as the colour with that gray in all three channels
    // and a top byte of 0.
    if (grays_[gray] < 0)
        grays_[gray] = int16_t(NearestPaletteEntry(palette_, count_, gray * 0x010101u));
    return uint8_t(grays_[gray]);
}

// --- Reader ---

TiRowReader::TiRowReader(const TiBitmap& bitmap, TiRowForm form)
    : bitmap_(bitmap), form_(form), native_(IsNative(bitmap.Style(), form)),
      routine_(RoutineFor(form == rfGray8 ? grayReaders : colorReaders, bitmap.Style()))
{
    static_assert(std::size(colorReaders) == styleCount);
    // ibNone and any out-of-range style have no routine.
    if (!routine_) {
        throw Exception(form == rfGray8 ? "can't get pixels-8 get routine for unknown style bitmap"
                                        : "can't get pixels-32 get routine for unknown style bitmap");
    }
}

const uint8_t* TiRowReader::Read(int32_t x, int32_t y, int32_t count)
{
    // For a native bitmap the result points into its scan line, and count is not used. Otherwise
    // it points into buffer_, which the next Read overwrites and may move, so each result is valid
    // only until the next call.
    if (native_)
        return bitmap_.ScanLine(y) + int64_t(x) * RowFormBytes(form_);
    buffer_.resize(size_t(count) * RowFormBytes(form_));
    ReadInto(x, y, count, buffer_.data());
    return buffer_.data();
}

void TiRowReader::ReadInto(int32_t x, int32_t y, int32_t count, uint8_t* out) const
{
    // Converts straight into caller memory, which must hold count pixels of the form. The palette
    // pointer is always passed, but only the palette routines use it.
    routine_(bitmap_.ScanLine(y), x, count, bitmap_.PaletteColors(), out);
}

// --- Writer ---

TiRowWriter::TiRowWriter(TiBitmap& bitmap, TiRowForm form)
    : bitmap_(bitmap), form_(form), native_(IsNative(bitmap.Style(), form)),
      routine_(RoutineFor(form == rfGray8 ? grayWriters : colorWriters, bitmap.Style())),
      match_(bitmap.PaletteColors(), bitmap.Paletted() ? bitmap.ColorCount() : 0)
{
    // The palette match gets a count of 0 for an unpaletted bitmap, whose writers never consult
    // it.
    static_assert(std::size(grayWriters) == styleCount && std::size(colorWriters) == styleCount);
    if (!routine_) {
        throw Exception(form == rfGray8 ? "can't get pixels-8 set routine for unknown style bitmap"
                                        : "can't get pixels-32 set routine for unknown style bitmap");
    }
}

uint8_t* TiRowWriter::Target(int32_t x, int32_t y)
{
    // Steps x in form-sized pixels, which lands on the right byte only when the writer is native.
    return bitmap_.ScanLine(y) + int64_t(x) * RowFormBytes(form_);
}

void TiRowWriter::Write(const uint8_t* values, int32_t x, int32_t y, int32_t count)
{
    // match_ lives as long as the writer, so its caches carry over from row to row.
    routine_(values, bitmap_.ScanLine(y), x, count, match_);
}

// --- Copier ---

namespace {

// The bytes of a pixel when a row of this style comes out of a conversion to
// its own style unchanged, and may be moved as it is; else 0. (5-5-5 clears
// bit 15, palettes may hold an entry twice, packed pixels are not whole bytes.)
int UnchangedPixelBytes(TiBitmapStyle style)
{
    switch (style) {
    case ibGray8: return 1;
    case ibColor16: return 2;
    case ibColor24: return 3;
    case ibColor32: return 4;
    default: return 0;
    }
}

} // namespace

// Both sides use the same form. Direct byte moves are chosen only when the two styles are equal
// and that style converts unchanged.
TiRowCopier::TiRowCopier(const TiBitmap& source, TiBitmap& dest)
    : reader_(source, CommonRowForm(source, dest)), writer_(dest, CommonRowForm(source, dest)),
      source_(source), dest_(dest),
      movedBytes_(source.Style() == dest.Style() ? UnchangedPixelBytes(source.Style()) : 0)
{
}

void TiRowCopier::Copy(int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t count)
{
    // An empty or negative run does nothing.
    if (count <= 0)
        return;
    if (movedBytes_) {
        // memmove: runs of one bitmap may overlap.
        std::memmove(dest_.ScanLine(dy) + int64_t(dx) * movedBytes_, source_.ScanLine(sy) + int64_t(sx) * movedBytes_,
                     size_t(count) * movedBytes_);
        return;
    }
    if (writer_.Native()) {
        // Convert straight into the destination row. (Source and destination
        // differ in style here, so they are different bitmaps.)
        reader_.ReadInto(sx, sy, count, writer_.Target(dx, dy));
        return;
    }
    // General case: the source row, or its converted copy in the reader's buffer, passes through
    // the writer's conversion into the destination.
    writer_.Write(reader_.Read(sx, sy, count), dx, dy, count);
}

// --- Raw values ---

void WritePixelValues(TiBitmap& bitmap, int32_t x, int32_t y, int32_t count, const uint8_t* values)
{
    // Values are stored as given, with no conversion, as palette indexes or raw levels. 1-bit rows
    // keep the low bit of each value, and 4-bit rows the low nibble.
    uint8_t* row = bitmap.ScanLine(y);
    switch (bitmap.BitsPerPixel()) {
    case 1:
        for (int32_t i = 0; i < count; ++i)
            Put1(row, x + i, values[i]);
        break;
    case 4:
        for (int32_t i = 0; i < count; ++i)
            Put4(row, x + i, values[i]);
        break;
    case 8:
        std::memcpy(row + x, values, size_t(count));
        break;
    default:
        throw Exception("can't write pixel values to bitmap of more than 8 bits per pixel");
    }
}
