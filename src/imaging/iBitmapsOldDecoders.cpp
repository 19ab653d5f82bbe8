#include "imaging/iBitmapsOldDecoders.h"

#include "core/CodePages.h"
#include "core/Exceptions.h"
#include "core/Files.h"

#include <map>

namespace {

std::map<std::string, TiPageDecoder>& Decoders()
{
    static std::map<std::string, TiPageDecoder> decoders;
    return decoders;
}

std::string KeyOf(const std::string& extension)
{
    return AnsiUpperCase(extension);
}

std::string ExtensionKeyOf(const std::string& fileName)
{
    std::string extension = ExtractFileExt(fileName);
    if (!extension.empty())
        extension.erase(0, 1);
    return KeyOf(extension);
}

} // namespace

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
