#include "stream/Extended.h"

#include "stream/BigNumbers.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int cBias = 16383;
constexpr int cMaxBiased = 0x7FFF;
// The weight of the lowest mantissa bit of the smallest denormal: 2^-16445.
constexpr int64_t cLowestBit = 1 - cBias - 63;
constexpr uint64_t cIntegerBit = uint64_t(1) << 63;
// Beyond this many significant digits, only whether more non-zero digits
// follow matters: no value halfway between two extended values has more.
constexpr size_t cMaxSignificantDigits = 12000;
// Decimal powers outside these bounds are certainly above the largest finite
// value (about 1.19e4932) or below half the smallest denormal (about 3.6e-4951).
constexpr int64_t cMaxDecimalPower = 4932;
constexpr int64_t cMinDecimalPower = -4951;

// Rounds number × 2^power (with sticky: something non-zero lies below the
// number) to the nearest extended value; false on overflow.
bool RoundToExtended(bool negative, const TBigNumber& number, int64_t power, bool sticky, TExtended80& value)
{
    if (number.IsZero()) {
        value = TExtended80::Make(negative, 0, 0);
        return true;
    }
    const int64_t topBit = number.BitLength() - 1 + power;
    int64_t lowBit = std::max(topBit - 63, cLowestBit);
    const int64_t shift = lowBit - power;
    uint64_t mantissa = 0;
    bool roundBit = false;
    if (shift > 0) {
        mantissa = number.Bits64(shift);
        roundBit = number.Bit(shift - 1);
        sticky = sticky || number.AnyBitBelow(shift - 1);
    } else {
        mantissa = number.Bits64(0) << -shift;
    }
    if (roundBit && (sticky || (mantissa & 1) != 0)) {
        if (++mantissa == 0) {
            mantissa = cIntegerBit;
            ++lowBit;
        }
    }
    int biased = 0; // denormal or zero
    if ((mantissa & cIntegerBit) != 0) {
        const int64_t exponent = lowBit + 63 + cBias;
        if (exponent >= cMaxBiased)
            return false;
        biased = static_cast<int>(exponent);
    }
    value = TExtended80::Make(negative, biased, mantissa);
    return true;
}

} // namespace

TExtended80 TExtended80::Make(bool negative, int biasedExponent, uint64_t mantissa)
{
    TExtended80 value;
    for (int i = 0; i < 8; ++i)
        value.Bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(mantissa >> (8 * i));
    const unsigned top = (negative ? 0x8000u : 0u) | (static_cast<unsigned>(biasedExponent) & 0x7FFFu);
    value.Bytes[8] = static_cast<uint8_t>(top);
    value.Bytes[9] = static_cast<uint8_t>(top >> 8);
    return value;
}

TExtended80 TExtended80::Infinity(bool negative)
{
    return Make(negative, cMaxBiased, cIntegerBit);
}

TExtended80 TExtended80::NaN(bool negative)
{
    return Make(negative, cMaxBiased, cIntegerBit | (cIntegerBit >> 1));
}

uint64_t TExtended80::Mantissa() const
{
    uint64_t mantissa = 0;
    for (int i = 7; i >= 0; --i)
        mantissa = (mantissa << 8) | Bytes[static_cast<size_t>(i)];
    return mantissa;
}

int TExtended80::BiasedExponent() const
{
    return (Bytes[8] | (Bytes[9] << 8)) & 0x7FFF;
}

bool TExtended80::Negative() const
{
    return (Bytes[9] & 0x80) != 0;
}

bool TExtended80::IsInfinity() const
{
    // The integer bit alone; without it the encoding is a pseudo-infinity,
    // which the x87 treats as a NaN.
    return !IsFinite() && Mantissa() == cIntegerBit;
}

TExtended80 ExtendedFromLongDouble(long double value)
{
    const bool negative = std::signbit(value);
    if (std::isnan(value))
        return TExtended80::NaN(negative);
    if (std::isinf(value))
        return TExtended80::Infinity(negative);
    if (value == 0)
        return TExtended80::Make(negative, 0, 0);
    int exponent = 0;
    const long double fraction = std::frexp(std::fabs(value), &exponent); // [0.5, 1)
    const long double scaled = std::ldexp(fraction, 64);
    const auto whole = static_cast<uint64_t>(scaled);
    // A long double wider than 64 bits leaves a rest: keep its half bit and
    // whether anything lies below it.
    const long double rest = scaled - static_cast<long double>(whole);
    TBigNumber number(whole);
    number.ShiftLeft(1);
    if (rest >= 0.5L)
        number.AddSmall(1);
    const bool sticky = rest != 0 && rest != 0.5L;
    TExtended80 result;
    if (!RoundToExtended(negative, number, exponent - 65, sticky, result))
        return TExtended80::Infinity(negative);
    return result;
}

long double ExtendedToLongDouble(const TExtended80& value)
{
    const long double sign = value.Negative() ? -1.0L : 1.0L;
    if (value.IsInfinity())
        return sign * HUGE_VALL;
    if (value.IsNaN())
        return std::copysign(std::nanl(""), sign);
    const int exponent = std::max(value.BiasedExponent(), 1) - cBias - 63;
    return sign * std::ldexp(static_cast<long double>(value.Mantissa()), exponent);
}

bool ExtendedFromDecimal(const TDecimalNumber& given, TExtended80& value)
{
    const TDecimalNumber number = MakeDecimal(given.Negative, given.Digits, given.Exponent);
    if (number.IsZero()) {
        value = TExtended80::Make(number.Negative, 0, 0);
        return true;
    }
    std::string digits = number.Digits;
    int64_t exponent = number.Exponent;
    if (digits.size() > cMaxSignificantDigits) {
        // The dropped tail is not zero (the digits end in a non-zero digit):
        // a final 1 stands for it.
        exponent += static_cast<int64_t>(digits.size() - cMaxSignificantDigits) - 1;
        digits.resize(cMaxSignificantDigits);
        digits += '1';
    }
    const auto count = static_cast<int64_t>(digits.size());
    if (count - 1 + exponent > cMaxDecimalPower)
        return false;
    if (count + exponent < cMinDecimalPower) {
        value = TExtended80::Make(number.Negative, 0, 0);
        return true;
    }
    // 10^exponent is 5^exponent × 2^exponent; the twos go to the binary power.
    TBigNumber quotient = TBigNumber::FromDecimal(digits);
    if (exponent >= 0) {
        quotient.Multiply(TBigNumber::Power(5, exponent));
        return RoundToExtended(number.Negative, quotient, exponent, false, value);
    }
    // Divide by 5^-exponent, scaled so that the quotient keeps 66 bits: the
    // 64 of the mantissa, the rounding bit and one spare.
    TBigNumber divisor = TBigNumber::Power(5, -exponent);
    const int64_t power = quotient.BitLength() - divisor.BitLength() - 66;
    if (power < 0)
        quotient.ShiftLeft(-power);
    else
        divisor.ShiftLeft(power);
    const bool remainder = quotient.DivideShortQuotient(divisor);
    return RoundToExtended(number.Negative, quotient, power + exponent, remainder, value);
}

namespace {

// A positive value a × 2^power scaled by 10^scale: the integer part and
// whether a fraction is left.
struct TScaled {
    TBigNumber Whole;
    bool Fraction = false;
};

TScaled ScaleByPowerOfTen(TBigNumber number, int64_t power, const TBigNumber& fivePower, int64_t scale)
{
    // 10^scale is 5^scale × 2^scale.
    TScaled scaled;
    if (scale >= 0)
        number.Multiply(fivePower);
    power += scale;
    if (power >= 0)
        number.ShiftLeft(power);
    else
        scaled.Fraction = number.ShiftRight(-power);
    if (scale < 0)
        scaled.Fraction = number.DivideShortQuotient(fivePower) || scaled.Fraction;
    scaled.Whole = std::move(number);
    return scaled;
}

// Whether the integer candidate lies inside the interval that rounds to the
// value; a candidate exactly on a bound rounds to the value when its
// mantissa is even (ties to even).
bool InsideInterval(const TBigNumber& candidate, const TScaled& lower, const TScaled& upper, bool even)
{
    const int low = candidate.Compare(lower.Whole);
    if (low < 0 || (low == 0 && (lower.Fraction || !even)))
        return false;
    const int high = candidate.Compare(upper.Whole);
    return high < 0 || (high == 0 && !upper.Fraction && even) || (high == 0 && upper.Fraction);
}

} // namespace

TDecimalNumber ExtendedToDecimal(const TExtended80& value)
{
    // The canonical mantissa and exponent of the value: mantissa × 2^power.
    uint64_t mantissa = value.Mantissa();
    if (mantissa == 0)
        return MakeDecimal(value.Negative(), "", 0);
    int biased = std::max(value.BiasedExponent(), 1);
    while ((mantissa & cIntegerBit) == 0 && biased > 1) {
        mantissa <<= 1;
        --biased;
    }
    const int64_t power = biased - cBias - 63;
    // Between the value and its neighbours lie the bounds of the numbers that
    // round to it; below a power of two the lower neighbour is nearer.
    const bool nearerBelow = mantissa == cIntegerBit && biased > 1;
    TBigNumber twice(mantissa);
    twice.ShiftLeft(nearerBelow ? 2 : 1);
    TBigNumber lowerBound = twice;
    lowerBound.Subtract(TBigNumber(1));
    TBigNumber upperBound(mantissa);
    upperBound.ShiftLeft(1);
    upperBound.AddSmall(1);

    // Scale everything so the value has about 25 decimal digits: enough for
    // the 21 that any extended value needs, a rounding digit and a spare.
    const int64_t topBit = TBigNumber(mantissa).BitLength() - 1 + power;
    const int64_t scale = 24 - static_cast<int64_t>(std::floor(static_cast<double>(topBit) * 0.30102999566398120));
    const TBigNumber fivePower = TBigNumber::Power(5, scale < 0 ? -scale : scale);
    const TScaled exact = ScaleByPowerOfTen(TBigNumber(mantissa), power, fivePower, scale);
    const TScaled lower = ScaleByPowerOfTen(lowerBound, power - (nearerBelow ? 2 : 1), fivePower, scale);
    const TScaled upper = ScaleByPowerOfTen(upperBound, power - 1, fivePower, scale);

    // The leading digits, with a final 1 standing for a fraction left over.
    std::string digits = exact.Whole.ToDecimal();
    int64_t exponent = -scale;
    if (exact.Fraction) {
        digits += '1';
        --exponent;
    }
    const TDecimalNumber approximate = MakeDecimal(value.Negative(), digits, exponent);
    const bool even = (mantissa & 1) == 0;
    const auto inside = [&](const TDecimalNumber& candidate) {
        TBigNumber scaled = TBigNumber::FromDecimal(candidate.Digits);
        scaled.Multiply(TBigNumber::Power(10, candidate.Exponent + scale));
        return InsideInterval(scaled, lower, upper, even);
    };
    // With count digits, the nearest decimal is the best; when it misses,
    // the one on the other side may still fall into the wider half of the
    // interval (just above a power of two).
    for (size_t count = 1; count < approximate.Digits.size(); ++count) {
        const TDecimalNumber nearest = RoundDecimal(approximate, count);
        if (inside(nearest))
            return nearest;
        const TDecimalNumber down = CutDecimal(approximate, count, false);
        const TDecimalNumber other = nearest == down ? CutDecimal(approximate, count, true) : down;
        if (inside(other))
            return other;
    }
    return approximate; // not reached: 21 digits always suffice
}
