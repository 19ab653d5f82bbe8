#pragma once
// TIFF pictures for the scene engine, decoded with the TIFF library over a
// stream. The library's own warnings and errors are silenced; failures raise
// "tif - " texts naming the step that failed.

#include <cstdint>

class TiBitmap;
class TStream;

// The compression families the reader knows (tag 259).
enum TiTIFCompression : uint8_t {
    tcNone,         // 1
    tcFaxRLE,       // 2, 32771: CCITT run lengths
    tcFaxGroup3,    // 3, one-dimensional
    tcFaxGroup3_2D, // 3 with bit 0 of tag 292 set
    tcFaxGroup4,    // 4
    tcJPEG,         // 7
    tcPackBits,     // 32773
    tcDeflate       // 32946
};

struct TiTIFOptions {
    // The page (directory) to read, 0 for the first.
    int32_t Page = 0;
    // Reported back: the resolutions in dots per inch (these defaults stay
    // when the file has none), the rows per strip (tag 278) and the family
    // of the compression met.
    double XResolution = 72;
    double YResolution = 72;
    int32_t RowsPerStrip = 16;
    TiTIFCompression Compression = tcNone;
};

// Decodes the page options.Page of the picture starting at the stream's
// position into the nearest style: 1-, 4- and 8-bit gray (white-is-zero
// pictures inverted so black stays black), 4- or 8-bit palette, or 24-bit
// colour. LZW compression is refused ("tif - lzw compression not
// supported"), as are bit counts other than 1, 4, 8 and 24.
void LoadTIF(TiBitmap& bitmap, TStream& stream, TiTIFOptions& options);

// Decodes any page the library can read, whatever its compression, as 24-bit
// colour (the library's own conversion to red-green-blue).
void LoadTIFColor(TiBitmap& bitmap, TStream& stream, int32_t page);
