#pragma once
// The text form of the four float kinds. All share the decimal syntax of
// Decimals.h; a suffix tells the kind: none for extended, "s" single,
// "c" currency, "d" date ("0.05292", "1.5s", "12.3456c", "45000.5d").
// Infinities and NaN are written "+Inf", "-Inf", "+NaN", "-NaN" (with the
// suffix of their kind): the sign keeps them apart from identifiers. Every
// value is written with the fewest digits that read back to the same bits;
// only the payload of a NaN is not kept.

#include "stream/StreamValues.h"

#include <string>
#include <string_view>

// The text of an extended, single, currency or date value.
std::string FloatValueText(const TStreamValue& value);

// Reads a float written as number (without suffix) and suffix (0, 's', 'c'
// or 'd'). On failure returns false with the reason in error.
bool ParseFloatValue(std::string_view number, char suffix, TStreamValue& value, std::string& error);
