#pragma once
// The 80-bit extended-precision float of the binary stream form: a 64-bit
// mantissa with an explicit integer bit, a 15-bit exponent biased by 16383 and
// a sign, stored little-endian in 10 bytes. Streams keep the raw bytes; these
// conversions work the same on every platform, whatever long double is.

#include "stream/Decimals.h"

#include <array>
#include <cstdint>

struct TExtended80 {
    // Bytes 0-7: mantissa; bytes 8-9: sign (bit 15) and biased exponent.
    std::array<uint8_t, 10> Bytes{};

    static TExtended80 Make(bool negative, int biasedExponent, uint64_t mantissa);
    static TExtended80 Infinity(bool negative);
    // The quiet NaN that every NaN reads back as from the text form.
    static TExtended80 NaN(bool negative);

    uint64_t Mantissa() const;
    int BiasedExponent() const;
    bool Negative() const;
    bool IsFinite() const { return BiasedExponent() != 0x7FFF; }
    bool IsInfinity() const;
    bool IsNaN() const { return !IsFinite() && !IsInfinity(); }

    bool operator==(const TExtended80&) const = default;
};

// Exact wherever long double holds the value (always on x86); elsewhere
// rounded to nearest, ties to even.
TExtended80 ExtendedFromLongDouble(long double value);
long double ExtendedToLongDouble(const TExtended80& value);

// The nearest extended value (ties to even), from any number of digits;
// false when the number is beyond the largest finite value. Values below
// the smallest denormal round to zero.
bool ExtendedFromDecimal(const TDecimalNumber& number, TExtended80& value);

// The shortest decimal (at most 21 significant digits) that
// ExtendedFromDecimal turns back into the same value. For finite values only;
// encodings that are not canonical (unnormals, pseudo-denormals) give the
// decimal of their value, which reads back canonical.
TDecimalNumber ExtendedToDecimal(const TExtended80& value);
