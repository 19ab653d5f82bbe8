/*
 * Parses a whole text as a decimal int32_t through std::from_chars; anything left unparsed or out
 * of range raises EConvertError.
 */
#include "imaging/Conversions.h"

#include <charconv>

int32_t StrToInt(const std::string& text)
{
    const char* first = text.data();
    const char* last = first + text.size();
    // from_chars takes a "-" but no "+".
    if (last - first > 1 && *first == '+' && first[1] != '-')
        ++first;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    if (error != std::errc() || end != last)
        throw EConvertError("'" + text + "' is not a valid integer value");
    return value;
}
