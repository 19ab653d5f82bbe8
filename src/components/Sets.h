/*
 * Holds a set of enumeration values as a 64-bit mask in which a member's underlying value is its
 * bit number. Union, difference and intersection are then single bitwise operations, and equality
 * compares the masks.
 */
#pragma once
// Sets of enumeration values ("Font.Style = [fsBold]"), at most 64 members.

#include <cstdint>
#include <initializer_list>

template <class E>
class TSet {
public:
    constexpr TSet() = default;
    constexpr TSet(std::initializer_list<E> members)
    {
        for (E member : members)
            Include(member);
    }
    static constexpr TSet FromBits(uint64_t bits)
    {
        TSet set;
        set.bits_ = bits;
        return set;
    }

    constexpr bool Contains(E member) const { return (bits_ & Bit(member)) != 0; }
    constexpr void Include(E member) { bits_ |= Bit(member); }
    constexpr void Exclude(E member) { bits_ &= ~Bit(member); }
    constexpr bool Empty() const { return bits_ == 0; }
    constexpr uint64_t Bits() const { return bits_; }

    constexpr bool operator==(const TSet&) const = default;
    constexpr TSet operator+(const TSet& other) const { return FromBits(bits_ | other.bits_); }
    // Keeps only the bits this set has and the other lacks: {0, 3} - {3} gives bits 0x1.
    constexpr TSet operator-(const TSet& other) const { return FromBits(bits_ & ~other.bits_); }
    constexpr TSet operator*(const TSet& other) const { return FromBits(bits_ & other.bits_); }

private:
    // Member 3 gives 1 << 3 = 0x8, so the set {0, 3} has bits 0x9.
    static constexpr uint64_t Bit(E member) { return uint64_t{1} << static_cast<unsigned>(member); }
    uint64_t bits_ = 0;
};
