/*
 * Turns a TRegistryValue into one line of typed text and parses that text back. Encoding picks a
 * prefix from the type, and decoding checks the prefixes in turn. Any text that does not parse
 * completely yields a default value of type rdUnknown. rdExpandString is written with the same
 * "sz:" prefix as rdString, so it reads back as rdString.
 */
#include "platform/RegistryValues.h"

#include <charconv>
#include <cstring>

namespace {

bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

int HexDigit(char c)
{
    // Both letter cases are accepted; -1 marks a character that is not a hexadecimal digit.
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

TRegistryValue TRegistryValue::OfText(const std::string& text)
{
    TRegistryValue value;
    value.Type = TRegDataType::rdString;
    value.Text = text;
    return value;
}

TRegistryValue TRegistryValue::OfInteger(int32_t integer)
{
    TRegistryValue value;
    value.Type = TRegDataType::rdInteger;
    value.Integer = integer;
    return value;
}

TRegistryValue TRegistryValue::OfBytes(std::vector<uint8_t> bytes)
{
    TRegistryValue value;
    value.Type = TRegDataType::rdBinary;
    value.Bytes = std::move(bytes);
    return value;
}

std::string EncodeRegistryValue(const TRegistryValue& value)
{
    switch (value.Type) {
    case TRegDataType::rdString:
    case TRegDataType::rdExpandString:
        return "sz:" + value.Text;
    case TRegDataType::rdInteger:
        return "dword:" + std::to_string(value.Integer);
    case TRegDataType::rdBinary: {
        // The high nibble comes first, in lowercase, so the bytes {0x0A, 0xFF} encode as
        // "hex:0aff".
        static const char digits[] = "0123456789abcdef";
        std::string text = "hex:";
        for (uint8_t byte : value.Bytes) {
            text += digits[byte >> 4];
            text += digits[byte & 0xF];
        }
        return text;
    }
    case TRegDataType::rdUnknown:
        break;
    }
    // rdUnknown encodes as an empty text, which decodes back to rdUnknown.
    return {};
}

TRegistryValue DecodeRegistryValue(const std::string& stored)
{
    if (StartsWith(stored, "sz:"))
        return TRegistryValue::OfText(stored.substr(3));
    if (StartsWith(stored, "dword:")) {
        const char* first = stored.data() + 6;
        const char* last = stored.data() + stored.size();
        int32_t number = 0;
        // The whole rest must parse as an int32_t. "dword:-5" gives -5, while "dword:",
        // "dword:12x", "dword:+5" and the out-of-range "dword:4294967295" give rdUnknown.
        const auto [end, error] = std::from_chars(first, last, number);
        if (error == std::errc() && end == last && first != last)
            return TRegistryValue::OfInteger(number);
        return {};
    }
    if (StartsWith(stored, "hex:")) {
        const std::string digits = stored.substr(4);
        // An odd digit count is refused. "hex:" with no digits gives an empty rdBinary value.
        if (digits.size() % 2 != 0)
            return {};
        std::vector<uint8_t> bytes;
        bytes.reserve(digits.size() / 2);
        for (size_t i = 0; i < digits.size(); i += 2) {
            const int high = HexDigit(digits[i]);
            const int low = HexDigit(digits[i + 1]);
            if (high < 0 || low < 0)
                return {};
            bytes.push_back(static_cast<uint8_t>(high * 16 + low));
        }
        return TRegistryValue::OfBytes(std::move(bytes));
    }
    return {};
}
