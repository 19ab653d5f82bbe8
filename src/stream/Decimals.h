#pragma once
// Decimal numbers as the text form writes them: a sign, significant digits
// and a power of ten. Reading and writing the float literals goes through here
// so every float kind has the same syntax:
//   [-]digits[.digits][E[+|-]digits]
// Written in fixed notation ("0.05292", "100.0") while the decimal exponent
// lies between -5 and 20, else as "1.5E+300"; always with a decimal point.

#include <cstdint>
#include <string>
#include <string_view>

struct TDecimalNumber {
    bool Negative = false;
    // Significant digits without leading or trailing zeros; empty for zero.
    std::string Digits;
    // The value is Digits × 10^Exponent.
    int64_t Exponent = 0;

    bool IsZero() const { return Digits.empty(); }
    bool operator==(const TDecimalNumber&) const = default;
};

// A decimal from any digits and exponent, with the zeros stripped.
TDecimalNumber MakeDecimal(bool negative, std::string digits, int64_t exponent);

// Parses "[+|-]digits[.digits][(E|e)[+|-]digits]"; false when the text is not
// exactly that. Exponents beyond any float's range are clamped, not wrapped.
bool ParseDecimal(std::string_view text, TDecimalNumber& number);

// The text form of the number (see above).
std::string FormatDecimal(const TDecimalNumber& number);

// The number rounded half to even to at most count significant digits.
TDecimalNumber RoundDecimal(const TDecimalNumber& number, size_t count);

// The number cut to at most count significant digits (toward zero); with up,
// one unit of the last kept digit further from zero.
TDecimalNumber CutDecimal(const TDecimalNumber& number, size_t count, bool up);

// The number × 10^scale as an integer rounded half to even; false when it
// does not fit a signed 64-bit integer.
bool DecimalToScaledInteger(const TDecimalNumber& number, int scale, int64_t& value);

// The exact decimal of value / 10^scale.
TDecimalNumber ScaledIntegerToDecimal(int64_t value, int scale);
