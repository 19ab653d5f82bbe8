#pragma once
// Unsigned integers of any size, with just the arithmetic that exact
// conversions between decimal text and binary floats need.

#include <cstdint>
#include <string>
#include <vector>

class TBigNumber {
public:
    TBigNumber() = default;
    explicit TBigNumber(uint64_t value);
    // A string of decimal digits ("" is zero).
    static TBigNumber FromDecimal(const std::string& digits);
    static TBigNumber Power(uint32_t base, int64_t exponent);

    bool IsZero() const { return limbs_.empty(); }
    int64_t BitLength() const;
    bool Bit(int64_t index) const;
    void SetBit(int64_t index);
    // True when any of the bits below index is set.
    bool AnyBitBelow(int64_t index) const;
    // The 64 bits starting at bit from.
    uint64_t Bits64(int64_t from) const;
    // The number in decimal digits ("0" for zero).
    std::string ToDecimal() const;

    void MultiplySmall(uint32_t factor);
    void AddSmall(uint32_t addend);
    void Multiply(const TBigNumber& other);
    void ShiftLeft(int64_t bits);
    // Drops the lowest bits; true when any of them was set.
    bool ShiftRight(int64_t bits);
    // Subtracts a number that is not greater than this one.
    void Subtract(const TBigNumber& other);
    // Divides in place and returns the remainder.
    uint32_t DivideSmall(uint32_t divisor);
    // Divides in place by a divisor that is not zero; true when a remainder
    // is left. Fast when the quotient is short, as float conversion needs.
    bool DivideShortQuotient(const TBigNumber& divisor);

    int Compare(const TBigNumber& other) const;

private:
    void Trim();

    std::vector<uint32_t> limbs_; // least significant first, no leading zeros
};
