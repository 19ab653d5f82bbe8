#pragma once
// The data behind the code pages: what each byte of the upper half means in
// Unicode (the lower half is ASCII in all three pages), and the alphabet the
// locale-aware comparison sorts letters by.

#include "core/CodePages.h"

#include <array>
#include <string_view>

// Marks a byte the page leaves undefined.
inline constexpr char32_t kNoCodePoint = 0xFFFF;

// Unicode code points of the bytes 0x80 to 0xFF.
using TCodePageHighHalf = std::array<char32_t, 128>;
const TCodePageHighHalf& CodePageHighHalf(TCodePage codePage);

// Every lower-case letter of the three pages in sorting order: each Latin base
// letter followed by its letters with diacritics, then the Cyrillic alphabet.
std::u32string_view CollationAlphabet();
