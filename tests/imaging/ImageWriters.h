#pragma once
// Picture files made at test time: PNG with the PNG library, JPEG with the
// JPEG library, TIFF with the TIFF library, GIF and BMP with small writers of
// our own. The tests decode them and compare pixels; the benchmark and the
// fuzz seeds use them too. Each writer returns the file's bytes.

#include <cstdint>
#include <string>
#include <vector>

// --- PNG ---

struct TPngPicture {
    uint32_t Width = 1;
    uint32_t Height = 1;
    int BitDepth = 8;
    int ColorType = 2; // 0 gray, 2 RGB, 3 palette, 4 gray+alpha, 6 RGBA
    bool Interlaced = false;
    // Rows as the format stores them: packed samples, 16-bit ones big-endian.
    std::vector<std::vector<uint8_t>> Rows;
    std::vector<uint8_t> Palette;      // red, green, blue triples
    std::vector<uint8_t> Transparency; // tRNS alpha per palette entry
    bool HasBackground = false;        // bKGD
    uint16_t Background[4] = {};       // index or gray, or red, green, blue
    double Gamma = 0;                  // gAMA when not 0
    int SRGBIntent = -1;               // sRGB when 0..3
};

std::string WritePNG(const TPngPicture& picture);

// Packs values of bits each (1, 2, 4, 8 or 16) into a stored row.
std::vector<uint8_t> PackRow(const std::vector<int>& values, int bits);

// --- JPEG ---

// pixels: width x height x components bytes, rows top first (components 1:
// gray, 3: RGB, 4: CMYK).
std::string WriteJPEG(int width, int height, int components, const std::vector<uint8_t>& pixels,
                      int quality = 95, bool progressive = false);

// --- TIFF ---

struct TTiffPage {
    uint32_t Width = 1;
    uint32_t Height = 1;
    uint16_t BitsPerSample = 8;
    uint16_t SamplesPerPixel = 1;
    uint16_t Photometric = 1;
    uint16_t Compression = 1;
    uint16_t Planar = 1;
    uint32_t RowsPerStrip = 0;  // 0: the library's choice
    uint32_t TileSize = 0;      // tiled when not 0 (a multiple of 16)
    uint32_t Group3Options = 0; // for compression 3
    std::vector<uint16_t> ColorMap; // red, then green, then blue entries
    float XResolution = 0;      // written when not 0
    float YResolution = 0;
    uint16_t ResolutionUnit = 0; // written when not 0
    // Rows top first, each packed as the file stores it (contiguous samples).
    std::vector<std::vector<uint8_t>> Rows;
};

// Empty when the library cannot write that page (a codec it lacks).
std::string WriteTIFF(const std::vector<TTiffPage>& pages);

// --- GIF ---

struct TGifFrame {
    uint16_t Left = 0, Top = 0, Width = 1, Height = 1;
    bool Interlaced = false;
    std::vector<uint8_t> LocalPalette; // triples; a local table when not empty
    std::vector<uint8_t> Indexes;      // width x height, rows top first
    int MinimumCodeSize = 0;           // 0: from the palette size (at least 2)
    // The graphic control extension, when Delay >= 0.
    int Delay = -1;
    int TransparentIndex = -1;
    int Disposal = 0;
    std::vector<std::string> Comments;
    int LoopCount = -1; // NETSCAPE2.0 extension when >= 0
};

struct TGifPicture {
    uint16_t Width = 1, Height = 1;
    std::vector<uint8_t> GlobalPalette; // triples; none when empty
    uint8_t BackgroundIndex = 0;
    std::vector<TGifFrame> Frames;
};

std::string WriteGIF(const TGifPicture& picture);

// LZW data of a frame: the minimum code size byte, the sub-blocks and the
// terminator. Clears and starts again when the table is full.
std::string GifImageData(const std::vector<uint8_t>& indexes, int minimumCodeSize, size_t blockSize = 255);

// --- BMP ---

struct TBmpPicture {
    int32_t Width = 1;
    int32_t Height = 1; // negative: rows top first
    int BitsPerPixel = 24;
    std::vector<uint8_t> Palette; // blue, green, red, spare quadruples
    // Rows as stored (bottom first unless Height < 0), without padding.
    std::vector<std::vector<uint8_t>> Rows;
    bool OS2 = false;         // 12-byte header, 3-byte palette entries
    uint32_t Compression = 0; // 1 RLE8, 2 RLE4: Data holds the encoded pixels
    std::string Data;
};

std::string WriteBMP(const TBmpPicture& picture);
