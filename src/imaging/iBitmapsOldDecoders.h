#pragma once
// The picture decoders of the page-engine buffers, chosen by the file name's
// extension. The decoders register themselves here; the buffers' loading
// operations look them up.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TStream;

// A decoded picture: bottom-up rows, each padded to a multiple of 4 bytes;
// 24 bits per pixel (blue, green, red) or 8 (gray levels).
//
// A buffer that can hold the picture as it is offers its own memory through
// Destination: once the picture has decoded, a decoder asks it for memory of
// the picture's size and writes the rows there, and Bits stays empty. Where
// it answers null (another pixel format) or is not set, the rows go to Bits.
struct TiDecodedImage {
    using TDestination = std::function<uint8_t*(int32_t width, int32_t height, int bitsPerPixel)>;

    int32_t Width = 0;
    int32_t Height = 0;
    int BitsPerPixel = 24;
    std::vector<uint8_t> Bits;
    TDestination Destination;
    // Whether the rows went to the Destination's memory.
    bool InDestination = false;

    // Memory for the rows of a picture of this size: the destination's when
    // it takes it, else Bits.
    uint8_t* RowsFor(int32_t width, int32_t height, int bitsPerPixel, size_t bytes);
};

// Reads a whole picture from the stream's position; raises on damaged data.
using TiPageDecoder = std::function<void(TStream& stream, TiDecodedImage& image)>;

// extension: without the dot, in any letter case ("png", "JPG").
void RegisterPageDecoder(const std::string& extension, TiPageDecoder decoder);
void UnregisterPageDecoder(const std::string& extension);
// The decoder for the file name's extension; null when none is registered.
const TiPageDecoder* FindPageDecoder(const std::string& fileName);
// The decoder the buffers load a file with. An extension without a decoder
// raises Exception "Graphic files of EXT format are not supported or not
// registered" (EXT: the extension in upper case, without its dot) - unless no
// decoder is registered at all (a program part that decodes no pictures):
// then null, and the buffers load nothing.
const TiPageDecoder* ChoosePageDecoder(const std::string& fileName);
