#pragma once
// Row conversions between the bitmap styles. Rows travel between styles in
// one of two intermediate forms: 8-bit gray (one byte a pixel) or 32-bit
// colour (four bytes a pixel: blue, green, red, alpha). Every style has a
// reader into each form and a writer from each; a copy picks its pair once and
// then moves whole rows, and a bitmap already in the intermediate form is read
// or written in place.

#include "imaging/iBitmaps.h"

#include <cstdint>
#include <cstring>
#include <vector>

enum TiRowForm : uint8_t {
    rfGray8,  // one gray byte a pixel
    rfColor32 // blue, green, red, alpha
};

// The form rows take between two bitmaps: gray when either one is gray.
TiRowForm CommonRowForm(const TiBitmap& a, const TiBitmap& b);
inline int RowFormBytes(TiRowForm form) { return form == rfGray8 ? 1 : 4; }

// 32-bit pixels in byte rows (rows need not hold uint32_t objects).
inline uint32_t LoadPixel32(const uint8_t* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void StorePixel32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// The palette entry with the least sum of squared differences over blue,
// green, red and alpha; the first one on a tie.
int NearestPaletteEntry(const uint32_t* palette, int count, uint32_t color);

// Nearest palette entries for a run of writes, remembering answers.
class TiPaletteMatch {
public:
    TiPaletteMatch(const uint32_t* palette, int count);
    uint8_t Nearest(uint32_t color);
    // The entry nearest to gray (as the colour gray x 0x010101, alpha 0).
    uint8_t NearestGray(uint8_t gray);

private:
    const uint32_t* palette_;
    int count_;
    bool hasLast_ = false;
    uint32_t lastColor_ = 0;
    uint8_t lastIndex_ = 0;
    int16_t grays_[256];
};

// Reads runs of a bitmap's pixels in an intermediate form. Coordinates are
// absolute (not through the clip windows); the caller keeps them inside.
class TiRowReader {
public:
    // Raises "can't get pixels-8 get routine for unknown style bitmap" or
    // "can't get pixels-32 get routine for unknown style bitmap".
    TiRowReader(const TiBitmap& bitmap, TiRowForm form);
    TiRowForm Form() const { return form_; }
    // The bitmap already holds this form: Read hands out its own memory.
    bool Native() const { return native_; }
    // count pixels of row y from x on: the bitmap's own bytes when native,
    // else converted into a buffer that the next Read reuses.
    const uint8_t* Read(int32_t x, int32_t y, int32_t count);
    // Converts into out (count pixels in the form).
    void ReadInto(int32_t x, int32_t y, int32_t count, uint8_t* out) const;

    using TRoutine = void (*)(const uint8_t* row, int32_t x, int32_t count, const uint32_t* palette,
                              uint8_t* out);

private:
    const TiBitmap& bitmap_;
    TiRowForm form_;
    bool native_;
    TRoutine routine_;
    std::vector<uint8_t> buffer_;
};

// Writes runs of pixels given in an intermediate form into a bitmap.
class TiRowWriter {
public:
    // Raises "can't get pixels-8 set routine for unknown style bitmap" or
    // "can't get pixels-32 set routine for unknown style bitmap".
    TiRowWriter(TiBitmap& bitmap, TiRowForm form);
    TiRowForm Form() const { return form_; }
    bool Native() const { return native_; }
    // The bitmap's own bytes at (x, y) when native: a reader may convert
    // straight into them.
    uint8_t* Target(int32_t x, int32_t y);
    void Write(const uint8_t* values, int32_t x, int32_t y, int32_t count);

    using TRoutine = void (*)(const uint8_t* in, uint8_t* row, int32_t x, int32_t count,
                              TiPaletteMatch& match);

private:
    TiBitmap& bitmap_;
    TiRowForm form_;
    bool native_;
    TRoutine routine_;
    TiPaletteMatch match_;
};

// Copies runs of pixels between two bitmaps (possibly the same one),
// converting styles through at most one intermediate row.
class TiRowCopier {
public:
    TiRowCopier(const TiBitmap& source, TiBitmap& dest);
    void Copy(int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t count);

private:
    TiRowReader reader_;
    TiRowWriter writer_;
    const TiBitmap& source_;
    TiBitmap& dest_;
    // Same style both sides, moved without conversion: bytes a pixel.
    int movedBytes_;
};

// Stores raw values (gray levels or palette indexes, cut to the style's bit
// width) into a style of 8 bits or fewer, touching only the pixels written.
void WritePixelValues(TiBitmap& bitmap, int32_t x, int32_t y, int32_t count, const uint8_t* values);
