/*
 * Implements an unsigned integer of any size, stored in limbs_ as 32-bit limbs with the least
 * significant first. Zero is the empty vector. Trim keeps the top limb nonzero, and BitLength and
 * Compare rely on that. Conversions go through small-number multiply, add and divide. The shift,
 * bit and subtract operations support DivideShortQuotient, a binary long division that leaves the
 * quotient and reports whether a remainder was left. ShiftRight and AnyBitBelow also report
 * whether set bits lie below a cut.
 */
#include "stream/BigNumbers.h"

#include <algorithm>

TBigNumber::TBigNumber(uint64_t value)
{
    // Zero gives no limbs; any other value gives one or two.
    while (value != 0) {
        limbs_.push_back(static_cast<uint32_t>(value));
        value >>= 32;
    }
}

TBigNumber TBigNumber::FromDecimal(const std::string& digits)
{
    TBigNumber result;
    size_t position = 0;
    // Nine digits at a time fit a 32-bit limb.
    while (position < digits.size()) {
        // Each chunk shifts the result by 10 to the chunk's length before adding it: "12345678901"
        // is 123456789, then times 100 plus 1. Only '0' to '9' are expected, and an empty string
        // gives zero.
        const size_t count = std::min<size_t>(9, digits.size() - position);
        uint32_t chunk = 0;
        uint32_t scale = 1;
        for (size_t i = 0; i < count; ++i) {
            chunk = chunk * 10 + static_cast<uint32_t>(digits[position + i] - '0');
            scale *= 10;
        }
        result.MultiplySmall(scale);
        result.AddSmall(chunk);
        position += count;
    }
    return result;
}

TBigNumber TBigNumber::Power(uint32_t base, int64_t exponent)
{
    TBigNumber result(1);
    // Multiply by the largest power of the base that fits 32 bits at a time.
    uint32_t step = 1;
    int64_t stepExponent = 0;
    // For base 10 the step is 10^9 with stepExponent 9, so exponent 20 means two multiplies by
    // 10^9 and then two by 10.
    while (static_cast<uint64_t>(step) * base <= UINT32_MAX) {
        step *= base;
        ++stepExponent;
    }
    for (; exponent >= stepExponent; exponent -= stepExponent)
        result.MultiplySmall(step);
    for (; exponent > 0; --exponent)
        result.MultiplySmall(base);
    return result;
}

int64_t TBigNumber::BitLength() const
{
    if (limbs_.empty())
        return 0;
    // Example: two limbs with a top limb of 1 give 32 + 1 = 33.
    return static_cast<int64_t>(limbs_.size() - 1) * 32 + (32 - __builtin_clz(limbs_.back()));
}

bool TBigNumber::Bit(int64_t index) const
{
    if (index < 0)
        return false;
    const auto limb = static_cast<size_t>(index / 32);
    // Bits past the top limb read as 0.
    return limb < limbs_.size() && ((limbs_[limb] >> (index % 32)) & 1u) != 0;
}

void TBigNumber::SetBit(int64_t index)
{
    const auto limb = static_cast<size_t>(index / 32);
    if (limb >= limbs_.size())
        limbs_.resize(limb + 1, 0);
    limbs_[limb] |= 1u << (index % 32);
}

bool TBigNumber::AnyBitBelow(int64_t index) const
{
    if (index <= 0)
        return false;
    // Example: index 40 checks all of limb 0, then the low 8 bits of limb 1.
    const auto whole = std::min(static_cast<size_t>(index / 32), limbs_.size());
    for (size_t i = 0; i < whole; ++i)
        if (limbs_[i] != 0)
            return true;
    const int rest = static_cast<int>(index % 32);
    return rest != 0 && whole < limbs_.size() && (limbs_[whole] & ((1u << rest) - 1)) != 0;
}

uint64_t TBigNumber::Bits64(int64_t from) const
{
    uint64_t result = 0;
    // Bits past the end and at negative indexes read as 0.
    for (int i = 0; i < 64; ++i)
        if (Bit(from + i))
            result |= uint64_t(1) << i;
    return result;
}

std::string TBigNumber::ToDecimal() const
{
    if (IsZero())
        return "0";
    TBigNumber rest = *this;
    std::vector<uint32_t> chunks; // nine digits each, least significant first
    while (!rest.IsZero())
        chunks.push_back(rest.DivideSmall(1000000000));
    std::string digits = std::to_string(chunks.back());
    // Every chunk below the top one is left-padded to nine digits: chunks [5, 12] give "12" +
    // "000000005".
    for (size_t i = chunks.size() - 1; i-- > 0;) {
        const std::string chunk = std::to_string(chunks[i]);
        digits += std::string(9 - chunk.size(), '0') + chunk;
    }
    return digits;
}

void TBigNumber::MultiplySmall(uint32_t factor)
{
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
        const uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
        limb = static_cast<uint32_t>(product);
        carry = product >> 32;
    }
    if (carry != 0)
        limbs_.push_back(static_cast<uint32_t>(carry));
    // Trim matters for factor 0, which zeroes every limb.
    Trim();
}

void TBigNumber::AddSmall(uint32_t addend)
{
    uint64_t carry = addend;
    // The carry runs upward, adding a limb only when it passes the top; the result can't gain zero
    // limbs, so no Trim is needed.
    for (size_t i = 0; carry != 0; ++i) {
        if (i == limbs_.size())
            limbs_.push_back(0);
        const uint64_t sum = static_cast<uint64_t>(limbs_[i]) + carry;
        limbs_[i] = static_cast<uint32_t>(sum);
        carry = sum >> 32;
    }
}

void TBigNumber::Multiply(const TBigNumber& other)
{
    if (IsZero() || other.IsZero()) {
        limbs_.clear();
        return;
    }
    std::vector<uint32_t> product(limbs_.size() + other.limbs_.size(), 0);
    for (size_t i = 0; i < limbs_.size(); ++i) {
        uint64_t carry = 0;
        for (size_t j = 0; j < other.limbs_.size(); ++j) {
            const uint64_t sum = static_cast<uint64_t>(limbs_[i]) * other.limbs_[j] + product[i + j] + carry;
            product[i + j] = static_cast<uint32_t>(sum);
            carry = sum >> 32;
        }
        // Each row's final carry lands one place above its last partial product, a slot no earlier
        // row has written.
        product[i + other.limbs_.size()] = static_cast<uint32_t>(carry);
    }
    limbs_ = std::move(product);
    Trim();
}

void TBigNumber::ShiftLeft(int64_t bits)
{
    if (IsZero() || bits <= 0)
        return;
    // Example: 40 bits is a shift of 8 within the limbs, then one zero limb inserted at the low
    // end.
    const auto whole = static_cast<size_t>(bits / 32);
    const int rest = static_cast<int>(bits % 32);
    if (rest != 0) {
        uint32_t carry = 0;
        for (uint32_t& limb : limbs_) {
            const uint32_t next = limb >> (32 - rest);
            limb = (limb << rest) | carry;
            carry = next;
        }
        if (carry != 0)
            limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole, 0);
}

bool TBigNumber::ShiftRight(int64_t bits)
{
    if (bits <= 0)
        return false;
    // Whether any set bit falls off is found before shifting, so the caller can tell an exact
    // result from a truncated one.
    const bool dropped = AnyBitBelow(bits);
    const auto whole = static_cast<size_t>(bits / 32);
    if (whole >= limbs_.size()) {
        limbs_.clear();
        return dropped;
    }
    limbs_.erase(limbs_.begin(), limbs_.begin() + static_cast<std::ptrdiff_t>(whole));
    const int rest = static_cast<int>(bits % 32);
    if (rest != 0) {
        for (size_t i = 0; i < limbs_.size(); ++i) {
            const uint32_t high = i + 1 < limbs_.size() ? limbs_[i + 1] << (32 - rest) : 0;
            limbs_[i] = (limbs_[i] >> rest) | high;
        }
    }
    Trim();
    return dropped;
}

void TBigNumber::Subtract(const TBigNumber& other)
{
    // The borrow goes up the limbs; other must not exceed this value.
    int64_t borrow = 0;
    for (size_t i = 0; i < limbs_.size(); ++i) {
        int64_t difference = static_cast<int64_t>(limbs_[i]) - borrow -
                             (i < other.limbs_.size() ? static_cast<int64_t>(other.limbs_[i]) : 0);
        borrow = difference < 0 ? 1 : 0;
        limbs_[i] = static_cast<uint32_t>(difference + (borrow << 32));
    }
    Trim();
}

uint32_t TBigNumber::DivideSmall(uint32_t divisor)
{
    uint64_t remainder = 0;
    // Runs from the top limb down, carrying each remainder into the next limb's high half, and
    // returns the final remainder.
    for (size_t i = limbs_.size(); i-- > 0;) {
        const uint64_t current = (remainder << 32) | limbs_[i];
        limbs_[i] = static_cast<uint32_t>(current / divisor);
        remainder = current % divisor;
    }
    Trim();
    return static_cast<uint32_t>(remainder);
}

bool TBigNumber::DivideShortQuotient(const TBigNumber& divisor)
{
    TBigNumber quotient;
    // Binary long division: 13 / 3 gives top 2 and tries 12, 6, then 3, which sets bit 2 only.
    // That leaves quotient 4 and remainder 1, so the call returns true. A smaller dividend skips
    // the loop and gives quotient 0.
    const int64_t top = BitLength() - divisor.BitLength();
    TBigNumber shifted = divisor;
    shifted.ShiftLeft(top);
    for (int64_t shift = top; shift >= 0; --shift) {
        if (Compare(shifted) >= 0) {
            Subtract(shifted);
            quotient.SetBit(shift);
        }
        shifted.ShiftRight(1);
    }
    const bool remainder = !IsZero();
    *this = std::move(quotient);
    return remainder;
}

int TBigNumber::Compare(const TBigNumber& other) const
{
    // Trimmed numbers with more limbs are larger; equal lengths are compared from the top limb
    // down.
    if (limbs_.size() != other.limbs_.size())
        return limbs_.size() < other.limbs_.size() ? -1 : 1;
    for (size_t i = limbs_.size(); i-- > 0;)
        if (limbs_[i] != other.limbs_[i])
            return limbs_[i] < other.limbs_[i] ? -1 : 1;
    return 0;
}

void TBigNumber::Trim()
{
    while (!limbs_.empty() && limbs_.back() == 0)
        limbs_.pop_back();
}
