#pragma once
// How the registry stand-in stores one value as text, keeping its type:
// "sz:" and the text (UTF-8), "dword:" and a decimal 32-bit number, or
// "hex:" and the bytes as pairs of hexadecimal digits. A stored text that
// fits none of these (a damaged settings file) decodes as rdUnknown.

#include <cstdint>
#include <string>
#include <vector>

enum class TRegDataType { rdUnknown, rdString, rdExpandString, rdInteger, rdBinary };

struct TRegistryValue {
    TRegDataType Type = TRegDataType::rdUnknown;
    std::string Text;           // rdString (UTF-8)
    int32_t Integer = 0;        // rdInteger
    std::vector<uint8_t> Bytes; // rdBinary

    static TRegistryValue OfText(const std::string& text);
    static TRegistryValue OfInteger(int32_t value);
    static TRegistryValue OfBytes(std::vector<uint8_t> bytes);
};

std::string EncodeRegistryValue(const TRegistryValue& value);
TRegistryValue DecodeRegistryValue(const std::string& stored);
