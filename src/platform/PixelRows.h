#pragma once
// A view of pixel memory that belongs to somebody else: the engine's pixel
// buffers hand these to the platform to blit, stretch, draw text into or copy
// into. The memory is not owned and must outlive the view.

#include <cstdint>

enum class TPixelFormat {
    pf8bit,  // one byte per pixel: a gray level
    pf24bit, // three bytes per pixel: blue, green, red
    pf32bit  // four bytes per pixel: blue, green, red, unused
};

struct TPixelRows {
    // The first byte of the top image row.
    uint8_t* Top = nullptr;
    // Bytes from one image row to the row below it; negative for memory that
    // is stored bottom-up (the bottom image row first).
    int64_t Stride = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    TPixelFormat Format = TPixelFormat::pf24bit;

    bool Empty() const { return Top == nullptr || Width < 1 || Height < 1; }
    uint8_t* Row(int32_t y) const { return Top + Stride * y; }
    int BytesPerPixel() const { return Format == TPixelFormat::pf8bit ? 1 : Format == TPixelFormat::pf24bit ? 3 : 4; }

    // A view of bottom-up memory (as the page engine's buffers keep it):
    // bits points at the bottom row, rows are rowBytes apart.
    static TPixelRows BottomUp(uint8_t* bits, int64_t rowBytes, int32_t width, int32_t height,
                               TPixelFormat format)
    {
        return {bits + rowBytes * (height - 1), -rowBytes, width, height, format};
    }
    static TPixelRows TopDown(uint8_t* bits, int64_t rowBytes, int32_t width, int32_t height,
                              TPixelFormat format)
    {
        return {bits, rowBytes, width, height, format};
    }
};
