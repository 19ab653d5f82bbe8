/*
 * Keeps one process-wide table from upper-cased extensions to decoders. Registering and
 * unregistering edit it, FindPageDecoder looks up the key built from a file name, and
 * ChoosePageDecoder raises on a miss only while the table is non-empty. RowsFor hands a decoder
 * its row memory.
 */
#include "imaging/iBitmapsOldDecoders.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "core/Files.h"

#include <map>

namespace {

std::map<std::string, TiPageDecoder>& Decoders()
{
    // Made at its first call, so it exists whichever file registers first.
    static std::map<std::string, TiPageDecoder> decoders;
    return decoders;
}

std::string KeyOf(const std::string& extension)
{
    return AnsiUpperCase(extension);
}

std::string ExtensionKeyOf(const std::string& fileName)
{
    // The extension arrives with its dot, which is erased so keys match the registered ones; a
    // name with no extension gives an empty key.
    std::string extension = ExtractFileExt(fileName);
    if (!extension.empty())
        extension.erase(0, 1);
    return KeyOf(extension);
}

} // namespace

uint8_t* TiDecodedImage::RowsFor(int32_t width, int32_t height, int bitsPerPixel, size_t bytes)
{
    Width = width;
    Height = height;
    BitsPerPixel = bitsPerPixel;
    // Reset first, so a fallback to Bits never reports an earlier call's destination.
    InDestination = false;
    if (Destination) {
        if (uint8_t* memory = Destination(width, height, bitsPerPixel)) {
            InDestination = true;
            Bits.clear();
            return memory;
        }
    }
    Bits.resize(bytes);
    return Bits.data();
}

void RegisterPageDecoder(const std::string& extension, TiPageDecoder decoder)
{
    Decoders()[KeyOf(extension)] = std::move(decoder);
}

void UnregisterPageDecoder(const std::string& extension)
{
    Decoders().erase(KeyOf(extension));
}

const TiPageDecoder* FindPageDecoder(const std::string& fileName)
{
    const auto found = Decoders().find(ExtensionKeyOf(fileName));
    return found == Decoders().end() ? nullptr : &found->second;
}

const TiPageDecoder* ChoosePageDecoder(const std::string& fileName)
{
    const TiPageDecoder* decoder = FindPageDecoder(fileName);
    if (!decoder && !Decoders().empty())
        throw Exception("Graphic files of " + ExtensionKeyOf(fileName) +
                        " format are not supported or not registered");
    return decoder;
}
