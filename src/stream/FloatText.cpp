/*
 * Converts the four float kinds to and from their text. Writing turns each kind into a
 * TDecimalNumber (through ExtendedToDecimal, shortest to_chars output read back by ParseDecimal,
 * or ScaledIntegerToDecimal), lets FormatDecimal lay it out and appends the suffix. Reading sends
 * a sign followed by a letter to the Inf and NaN words, parses anything else with ParseDecimal and
 * converts it according to the suffix.
 */
#include "stream/FloatText.h"

#include "core/CodePages.h"
#include "stream/TextLexer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Currency holds the amount times 10^4, so the integer 123456 is written "12.3456c".
constexpr int cCurrencyScale = 4;

std::string SpecialText(bool negative, bool infinity)
{
    return std::string(negative ? "-" : "+") + (infinity ? "Inf" : "NaN");
}

// The shortest decimal of a float or double, laid out like every other float.
template <typename Float>
std::string BinaryFloatText(Float value)
{
    if (!std::isfinite(value))
        return SpecialText(std::signbit(value), std::isinf(value));
    char buffer[64];
    // Scientific format without a precision gives the shortest digits that read back to the same
    // value; 1.5 comes out as "1.5e+00", which ParseDecimal turns into digits "15" and exponent
    // -1.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
    TDecimalNumber number;
    ParseDecimal(std::string_view(buffer, static_cast<size_t>(result.ptr - buffer)), number);
    return FormatDecimal(number);
}

template <typename Float>
Float BitsAs(uint64_t bits)
{
    Float value;
    // A float takes the low 32 bits of the raw value; a double takes all 64.
    if constexpr (sizeof(Float) == 4) {
        const auto narrow = static_cast<uint32_t>(bits);
        std::memcpy(&value, &narrow, sizeof value);
    } else {
        std::memcpy(&value, &bits, sizeof value);
    }
    return value;
}

// Correctly rounded; overflow is an error, underflow gives zero.
template <typename Float>
bool ParseBinaryFloat(const TDecimalNumber& number, std::string_view text, TStreamValue (*make)(Float),
                      TStreamValue& value)
{
    // from_chars accepts no plus sign, so the sign is dropped here and applied afterwards from
    // number.Negative, which also keeps the sign of a zero.
    if (!text.empty() && (text[0] == '+' || text[0] == '-'))
        text.remove_prefix(1);
    Float parsed = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), parsed);
    // Out of range counts as overflow when the magnitude is at least 1. Digits "15" with exponent
    // 400 give 2 + 400 > 0 and fail. With exponent -400 they give -398, and the value reads as
    // zero.
    if (result.ec == std::errc::result_out_of_range) {
        if (static_cast<int64_t>(number.Digits.size()) + number.Exponent > 0)
            return false;
        parsed = 0;
    }
    value = make(number.Negative ? -parsed : parsed);
    return true;
}

bool ParseSpecial(std::string_view word, char suffix, TStreamValue& value, std::string& error)
{
    // The word still carries its sign, so the name starts at its second character and is compared
    // in lower case.
    const bool negative = word[0] == '-';
    const std::string name = LowerCaseAscii(std::string(word.substr(1)));
    // Currency has no infinity or NaN, so the "c" suffix is refused.
    if ((name != "inf" && name != "nan") || suffix == 'c') {
        error = "invalid number";
        return false;
    }
    const bool infinity = name == "inf";
    // No suffix means extended and "s" single; any other suffix reaching here makes a date double.
    if (suffix == 0)
        value = TStreamValue::Extended(infinity ? TExtended80::Infinity(negative) : TExtended80::NaN(negative));
    else if (suffix == 's')
        value = TStreamValue::Single(std::copysign(infinity ? HUGE_VALF : std::numeric_limits<float>::quiet_NaN(),
                                                   negative ? -1.0f : 1.0f));
    else
        value = TStreamValue::Date(std::copysign(infinity ? HUGE_VAL : std::numeric_limits<double>::quiet_NaN(),
                                                 negative ? -1.0 : 1.0));
    return true;
}

} // namespace

std::string FloatValueText(const TStreamValue& value)
{
    switch (value.Type()) {
    case TValueType::vaExtended: {
        const TExtended80& bits = value.ExtendedBits();
        if (!bits.IsFinite())
            return SpecialText(bits.Negative(), bits.IsInfinity());
        return FormatDecimal(ExtendedToDecimal(bits));
    }
    case TValueType::vaSingle: return BinaryFloatText(BitsAs<float>(value.RawBits())) + "s";
    case TValueType::vaDate: return BinaryFloatText(BitsAs<double>(value.RawBits())) + "d";
    case TValueType::vaCurrency: return FormatDecimal(ScaledIntegerToDecimal(value.AsInteger(), cCurrencyScale)) + "c";
    default: return "";
    }
}

bool ParseFloatValue(std::string_view text, char suffix, TStreamValue& value, std::string& error)
{
    // A sign followed by an identifier start marks a word such as "+Inf"; a sign followed by
    // digits goes on to ParseDecimal.
    if (text.size() > 1 && (text[0] == '+' || text[0] == '-') && IsIdentifierStart(text[1]))
        return ParseSpecial(text, suffix, value, error);
    TDecimalNumber number;
    if (!ParseDecimal(text, number)) {
        error = "invalid number";
        return false;
    }
    // Set before the conversions so that every false return below leaves this message.
    error = "float out of range";
    switch (suffix) {
    case 's': return ParseBinaryFloat<float>(number, text, TStreamValue::Single, value);
    case 'd': return ParseBinaryFloat<double>(number, text, TStreamValue::Date, value);
    case 'c': {
        int64_t scaled = 0;
        if (!DecimalToScaledInteger(number, cCurrencyScale, scaled))
            return false;
        value = TStreamValue::Currency(scaled);
        return true;
    }
    default: {
        TExtended80 extended;
        if (!ExtendedFromDecimal(number, extended))
            return false;
        value = TStreamValue::Extended(extended);
        return true;
    }
    }
}
