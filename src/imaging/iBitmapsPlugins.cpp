/*
 * Keeps one decoder per image format and one quantiser in function-local statics, built on first
 * use and shared by the whole process. LoadBitmapFromStream peeks at up to four bytes to pick the
 * format, rewinds the stream, and hands it unread to that format's decoder; a format with no
 * decoder raises an exception instead.
 */
#include "imaging/iBitmapsPlugins.h"

#include "core/Exceptions.h"
#include "core/Streams.h"

#include <array>
#include <cstring>

namespace {

std::array<TiBitmapDecoder, bfGIF + 1>& Decoders()
{
    // One slot per TiBitmapFormat value, all nullptr until registered. The bfUnknown slot is never
    // filled, so an unrecognised stream finds no decoder.
    static std::array<TiBitmapDecoder, bfGIF + 1> decoders {};
    return decoders;
}

TiBitmapQuantizer& Quantizer()
{
    static TiBitmapQuantizer quantizer = nullptr;
    return quantizer;
}

// The first bytes read match a signature of length bytes.
bool Starts(const uint8_t* bytes, int64_t read, const char* signature, int64_t length)
{
    return read >= length && std::memcmp(bytes, signature, size_t(length)) == 0;
}

} // namespace

TiBitmapFormat BitmapFormatOf(TStream& stream)
{
    const int64_t start = stream.Position();
    uint8_t bytes[4] = {};
    const int64_t read = stream.Read(bytes, 4);
    // Rewinds before any test, even after a short read, so the decoder starts at the signature
    // bytes.
    stream.SetPosition(start);
    if (Starts(bytes, read, "BM", 2))
        return bfBMP;
    if (Starts(bytes, read, "\xFF\xD8\xFF", 3))
        return bfJPEG;
    if (Starts(bytes, read, "\x89PNG", 4))
        return bfPNG;
    if (Starts(bytes, read, "II\x2A\x00", 4) || Starts(bytes, read, "MM\x00\x2A", 4))
        return bfTIFF;
    if (Starts(bytes, read, "GIF8", 4))
        return bfGIF;
    return bfUnknown;
}

void RegisterBitmapDecoder(TiBitmapFormat format, TiBitmapDecoder decoder)
{
    if (format != bfUnknown && format < Decoders().size())
        Decoders()[format] = decoder;
}

TiBitmapDecoder BitmapDecoder(TiBitmapFormat format)
{
    return format < Decoders().size() ? Decoders()[format] : nullptr;
}

void LoadBitmapFromStream(TiBitmap& bitmap, TStream& stream, int32_t number)
{
    const TiBitmapDecoder decoder = BitmapDecoder(BitmapFormatOf(stream));
    if (!decoder)
        throw Exception("bitmap load doesn't support that format");
    decoder(bitmap, stream, number);
}

void SetBitmapQuantizer(TiBitmapQuantizer quantizer)
{
    Quantizer() = quantizer;
}

TiBitmapQuantizer BitmapQuantizer()
{
    return Quantizer();
}
