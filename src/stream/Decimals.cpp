/*
 * Exact decimal numbers as a sign, a digit string and a power-of-ten exponent, with a value of
 * Digits × 10^Exponent. Normalise keeps Digits free of leading and trailing zeros and makes zero
 * an empty string with exponent 0. ParseDecimal reads text into this form and FormatDecimal writes
 * it back. RoundDecimal and CutDecimal shorten the digits, and the scaled-integer functions
 * convert to and from int64 counts of 10^-scale units.
 */
#include "stream/Decimals.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace {

// Exponents this large are far outside every float's range; clamping keeps
// the arithmetic on them from overflowing.
constexpr int64_t cExponentClamp = 1000000000;

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Strips leading and trailing zeros, keeping the value.
void Normalise(TDecimalNumber& number)
{
    // For example, "00120" with exponent 0 gives first 2 and last 3. The exponent grows by 5-1-3 =
    // 1 and the digits become "12", so the value 120 is kept.
    const size_t first = number.Digits.find_first_not_of('0');
    if (first == std::string::npos) {
        // An all-zero string has exactly one form. The sign is left as it was.
        number.Digits.clear();
        number.Exponent = 0;
        return;
    }
    const size_t last = number.Digits.find_last_not_of('0');
    number.Exponent += static_cast<int64_t>(number.Digits.size() - 1 - last);
    number.Digits = number.Digits.substr(first, last - first + 1);
}

bool ReadExponent(std::string_view text, int64_t& exponent)
{
    bool negative = false;
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return false;
    exponent = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return false;
        // Clamping at every step keeps exponent*10 below about 1e10, so no digit string can
        // overflow it.
        exponent = std::min(exponent * 10 + (c - '0'), cExponentClamp);
    }
    if (negative)
        exponent = -exponent;
    return true;
}

} // namespace

TDecimalNumber MakeDecimal(bool negative, std::string digits, int64_t exponent)
{
    TDecimalNumber number{negative, std::move(digits), exponent};
    Normalise(number);
    return number;
}

// The accepted form is an optional sign, at least one digit, and optionally a point with at least
// one digit, then e or E and an exponent. "1." and ".5" are rejected. For example, "12.50e2" gives
// digits "1250" with exponent -2+2 = 0, which normalises to "125" with exponent 1.
bool ParseDecimal(std::string_view text, TDecimalNumber& number)
{
    number = {};
    if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
        number.Negative = text[0] == '-';
        text.remove_prefix(1);
    }
    size_t position = 0;
    size_t integerDigits = 0;
    while (position < text.size() && IsDigit(text[position])) {
        ++position;
        ++integerDigits;
    }
    if (integerDigits == 0)
        return false;
    number.Digits = std::string(text.substr(0, position));
    if (position < text.size() && text[position] == '.') {
        const size_t start = ++position;
        while (position < text.size() && IsDigit(text[position]))
            ++position;
        if (position == start)
            return false;
        number.Digits += text.substr(start, position - start);
        number.Exponent = -static_cast<int64_t>(position - start);
    }
    if (position < text.size()) {
        if (text[position] != 'e' && text[position] != 'E')
            return false;
        int64_t exponent = 0;
        if (!ReadExponent(text.substr(position + 1), exponent))
            return false;
        // Both terms are bounded, so the sum cannot overflow. The clamp keeps later arithmetic on
        // the exponent in range too.
        number.Exponent = std::clamp(number.Exponent + exponent, -2 * cExponentClamp, 2 * cExponentClamp);
    }
    Normalise(number);
    return true;
}

std::string FormatDecimal(const TDecimalNumber& number)
{
    std::string text = number.Negative ? "-" : "";
    if (number.IsZero())
        return text + "0.0";
    const std::string& digits = number.Digits;
    const auto count = static_cast<int64_t>(digits.size());
    const int64_t power = number.Exponent + count - 1; // exponent of the first digit
    // Powers from -5 to 20 print positionally. For example, "125" with exponent 1 has power 3 and
    // prints "1250.0", with exponent -1 it prints "12.5", and with exponent -6 it prints
    // "0.000125". With exponent 30 it falls through to "1.25E+32".
    if (power >= -5 && power <= 20) {
        if (power >= 0) {
            const auto whole = static_cast<size_t>(power + 1);
            if (digits.size() <= whole)
                return text + digits + std::string(whole - digits.size(), '0') + ".0";
            return text + digits.substr(0, whole) + "." + digits.substr(whole);
        }
        return text + "0." + std::string(static_cast<size_t>(-power - 1), '0') + digits;
    }
    text += digits.substr(0, 1) + "." + (count > 1 ? digits.substr(1) : "0");
    return text + "E" + (power < 0 ? "-" : "+") + std::to_string(power < 0 ? -power : power);
}

TDecimalNumber RoundDecimal(const TDecimalNumber& number, size_t count)
{
    // Rounds half to even at count significant digits. "125" to 2 digits gives 120, "135" gives
    // 140, and "1251" gives 130 because a digit beyond the 5 is set.
    if (number.Digits.size() <= count)
        return number;
    const char first = number.Digits[count];
    const bool beyondHalf = number.Digits.find_first_not_of('0', count + 1) != std::string::npos;
    // With count 0 there is no kept digit, so an exact half rounds down to zero, while "6" rounds
    // up to 10.
    const bool odd = count > 0 && (number.Digits[count - 1] - '0') % 2 == 1;
    return CutDecimal(number, count, first > '5' || (first == '5' && (beyondHalf || odd)));
}

// Truncates to count digits and, when up is set, adds one unit in the last kept place. "999" cut
// to 3 digits with up becomes "1000", which normalises to "1" with exponent 3.
TDecimalNumber CutDecimal(const TDecimalNumber& number, size_t count, bool up)
{
    if (number.Digits.size() <= count && !up)
        return number;
    TDecimalNumber cut = number;
    if (number.Digits.size() > count) {
        cut.Digits = number.Digits.substr(0, count);
        cut.Exponent = number.Exponent + static_cast<int64_t>(number.Digits.size() - count);
    }
    if (up) {
        // Add one to the last kept digit, carrying through nines.
        size_t i = cut.Digits.size();
        while (i > 0 && cut.Digits[i - 1] == '9')
            cut.Digits[--i] = '0';
        if (i == 0)
            cut.Digits.insert(cut.Digits.begin(), '1');
        else
            ++cut.Digits[i - 1];
    }
    Normalise(cut);
    return cut;
}

// Computes round(number × 10^scale), half to even. For example, 1.235 at scale 2 becomes "1235"
// with exponent -1, which rounds to 124.
bool DecimalToScaledInteger(const TDecimalNumber& number, int scale, int64_t& value)
{
    TDecimalNumber shifted = number;
    shifted.Exponent += scale;
    // Keep only the digits in front of the decimal point, rounded.
    if (shifted.Exponent < 0) {
        const int64_t kept = static_cast<int64_t>(shifted.Digits.size()) + shifted.Exponent;
        // A negative kept means the value is below a tenth of a unit, so it rounds to zero.
        shifted = kept >= 0 ? RoundDecimal(shifted, static_cast<size_t>(kept))
                            : TDecimalNumber{number.Negative, "", 0};
    }
    // More than 19 integer digits cannot fit in int64, so the check rejects them before building
    // the digit string.
    if (static_cast<int64_t>(shifted.Digits.size()) + shifted.Exponent > 19)
        return false;
    uint64_t magnitude = 0;
    const std::string digits = shifted.Digits + std::string(static_cast<size_t>(shifted.Exponent), '0');
    for (char c : digits) {
        const auto digit = static_cast<uint64_t>(c - '0');
        if (magnitude > (std::numeric_limits<uint64_t>::max() - digit) / 10)
            return false;
        magnitude = magnitude * 10 + digit;
    }
    // Negative values may reach 2^63, so INT64_MIN can be represented.
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (number.Negative ? 1 : 0);
    if (magnitude > limit)
        return false;
    value = number.Negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
    return true;
}

TDecimalNumber ScaledIntegerToDecimal(int64_t value, int scale)
{
    // Unsigned negation gives the magnitude of INT64_MIN without overflow. For example, -12345 at
    // scale 4 becomes -1.2345.
    const uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    return MakeDecimal(value < 0, std::to_string(magnitude), -scale);
}
