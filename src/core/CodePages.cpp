/*
 * Builds, once per page, the lookup tables for case mapping, sorting and reverse lookup from each
 * page's Unicode table, and runs the locale-aware text operations on them. The tables follow the
 * active code page, which is shared state read on every call. Conversions between UTF-8 or UTF-16
 * and page bytes decode one character at a time. Each character turns into one byte, and a space
 * stands in when the page cannot hold it.
 */
#include "core/CodePages.h"

#include "core/CodePageTables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

namespace {

// The upper half's defined characters with their bytes, sorted by code point.
using TUnicodeIndex = std::vector<std::pair<char32_t, unsigned char>>;

// Everything the text operations need about one page, derived once from its
// Unicode table.
struct TCodePageData {
    TUnicodeIndex fromUnicode;
    std::array<unsigned char, 256> lower{};
    std::array<unsigned char, 256> upper{};
    // Sorting place of every byte; case pairs share one.
    std::array<uint32_t, 256> weight{};
};

// Sorting places: symbols keep their code point (all below 0x110000), letters
// follow in alphabet order, undefined bytes come last.
constexpr uint32_t kFirstLetterWeight = 0x110000;
// Letter places run upward from kFirstLetterWeight and stay far below this value, so undefined
// bytes sort after every letter.
constexpr uint32_t kFirstUndefinedWeight = 0x200000;

constexpr char32_t kReplacementCharacter = 0xFFFD;

// Unicode's simple lower-case mapping, for the blocks the three pages draw
// their letters from (ASCII, Latin-1, Latin Extended-A, Cyrillic).
char32_t UnicodeLowerCase(char32_t c)
{
    const bool even = c % 2 == 0;
    // The Latin-1 capitals 0xC0 to 0xDE lower by 0x20, except 0xD7, which is the multiplication
    // sign.
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    // This test must come before the next one: 0x130 is even and lies in 0x100 to 0x137, so it
    // would otherwise become 0x131.
    if (c == 0x130) // capital I with dot lowers to a plain "i", outside the pairs
        return U'i';
    // In these ranges capitals sit on even code points, so 0x104 lowers to 0x105. In the ranges
    // below they sit on odd ones, so 0x139 lowers to 0x13A.
    if (((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) && even)
        return c + 1;
    if (((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) && !even)
        return c + 1;
    if (c == 0x178)
        return 0xFF;
    // 0x400 to 0x40F lower to 0x450 to 0x45F, so 0x401 becomes 0x451. The basic Cyrillic capitals
    // 0x410 to 0x42F lower to 0x430 to 0x44F.
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x490 && c <= 0x4BF && even)
        return c + 1;
    return c;
}

bool FindByte(const TUnicodeIndex& index, char32_t codePoint, unsigned char& byte)
{
    // The index holds only the upper half, so ASCII maps straight to its own byte.
    if (codePoint < 128) {
        byte = static_cast<unsigned char>(codePoint);
        return true;
    }
    // Byte 0 is the smallest second element, so lower_bound lands on the entry for codePoint if
    // there is one. The index must be sorted for this to work.
    const auto found = std::lower_bound(index.begin(), index.end(), std::make_pair(codePoint, static_cast<unsigned char>(0)));
    if (found == index.end() || found->first != codePoint)
        return false;
    byte = found->second;
    return true;
}

uint32_t SortingWeight(unsigned char byte, char32_t codePoint)
{
    if (codePoint == kNoCodePoint)
        return kFirstUndefinedWeight + byte;
    const std::u32string_view alphabet = CollationAlphabet();
    // The alphabet holds only lower-case letters, so a capital is looked up by its lower case and
    // shares that letter's place. A letter at place 3 gets 0x110003.
    const size_t place = alphabet.find(UnicodeLowerCase(codePoint));
    if (place != std::u32string_view::npos)
        return kFirstLetterWeight + static_cast<uint32_t>(place);
    // A symbol sorts by its code point, which is always below kFirstLetterWeight.
    return codePoint;
}

TCodePageData BuildCodePageData(TCodePage codePage)
{
    TCodePageData data;
    std::array<char32_t, 256> toUnicode{};
    for (int byte = 0; byte < 256; ++byte) {
        const unsigned char self = static_cast<unsigned char>(byte);
        // CharToUnicode leaves its output untouched for an undefined byte, so the marker has to be
        // stored first.
        toUnicode[self] = kNoCodePoint;
        CharToUnicode(codePage, self, toUnicode[self]);
        if (byte >= 128 && toUnicode[self] != kNoCodePoint)
            data.fromUnicode.emplace_back(toUnicode[self], self);
        // Every byte starts out mapping to itself. Only bytes that have a case partner in the same
        // page get changed below.
        data.lower[self] = data.upper[self] = self;
        data.weight[self] = SortingWeight(self, toUnicode[self]);
    }
    // FindByte needs the index sorted by code point, so sorting must finish before the second
    // loop.
    std::sort(data.fromUnicode.begin(), data.fromUnicode.end());

    for (int byte = 0; byte < 256; ++byte) {
        const unsigned char self = static_cast<unsigned char>(byte);
        const char32_t codePoint = toUnicode[self];
        if (codePoint == kNoCodePoint)
            continue;
        const char32_t lower = UnicodeLowerCase(codePoint);
        unsigned char lowerByte = 0;
        // A letter is paired only when its lower case exists in the page. For 'A' (0x41), the
        // ASCII shortcut finds 'a' (0x61), so lower[0x41] = 0x61 and upper[0x61] = 0x41.
        if (lower != codePoint && FindByte(data.fromUnicode, lower, lowerByte)) {
            data.lower[self] = lowerByte;
            data.upper[lowerByte] = self;
        }
    }
    return data;
}

const TCodePageData& DataOf(TCodePage codePage)
{
    // The order of these entries must match the order of TCodePage's enumerators, because the enum
    // value is used as the index.
    static const std::array<TCodePageData, 3> pages = {
        BuildCodePageData(TCodePage::cp1250),
        BuildCodePageData(TCodePage::cp1251),
        BuildCodePageData(TCodePage::cp1257),
    };
    return pages[static_cast<size_t>(codePage)];
}

TCodePage& ActiveCodePageStorage()
{
    // The initial page is the one for the HEARTH_LANGUAGE language. CodePageOfLanguage leaves
    // cp1250 in place when it does not know the language.
    static TCodePage codePage = [] {
        TCodePage fromBuild = TCodePage::cp1250;
        CodePageOfLanguage(HEARTH_LANGUAGE, fromBuild);
        return fromBuild;
    }();
    return codePage;
}

std::string MapBytes(const std::string& s, const std::array<unsigned char, 256>& map)
{
    std::string result = s;
    for (char& c : result)
        c = static_cast<char>(map[static_cast<unsigned char>(c)]);
    return result;
}

int Sign(int value)
{
    // Gives -1, 0 or 1 whatever the size of value.
    return (value > 0) - (value < 0);
}

// Compares by sorting places only (so ignoring case).
int CompareByWeight(const std::string& a, const std::string& b)
{
    const std::array<uint32_t, 256>& weight = DataOf(ActiveCodePage()).weight;
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const uint32_t wa = weight[static_cast<unsigned char>(a[i])];
        const uint32_t wb = weight[static_cast<unsigned char>(b[i])];
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
    // When one string is a prefix of the other, the shorter one sorts first.
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

unsigned char LowerAscii(unsigned char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<unsigned char>(c + 32) : c;
}

unsigned char UpperAscii(unsigned char c)
{
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 32) : c;
}

void AppendCodePoint(std::string& text, char32_t codePoint, TCodePage codePage)
{
    unsigned char byte = ' ';
    // The space is the fallback for a code point the page lacks, which includes kNoCodePoint,
    // because the index never holds it.
    UnicodeToChar(codePage, codePoint, byte); // leaves the space when the page lacks it
    text += static_cast<char>(byte);
}

bool IsHighSurrogate(char32_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Decodes one UTF-8 sequence at text[i]; returns the bytes it takes (at least
// 1) and sets codePoint, or kNoCodePoint when the sequence is malformed (the
// bytes taken are then its longest well-formed beginning).
size_t DecodeUtf8(std::string_view text, size_t i, char32_t& codePoint)
{
    const unsigned char lead = static_cast<unsigned char>(text[i]);
    codePoint = kNoCodePoint;
    if (lead < 0x80) {
        codePoint = lead;
        return 1;
    }
    size_t length = 0;
    char32_t value = 0;
    // These limits on the second byte reject overlong forms (E0 needs A0 or more, F0 needs 90 or
    // more), UTF-16 surrogates (ED allows at most 9F) and values above 0x10FFFF (F4 allows at most
    // 8F).
    unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, value = lead & 0x0F;
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, value = lead & 0x07;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        // Continuation bytes, C0, C1 and F5 to FF cannot start a sequence, so they take one byte
        // each.
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        // A sequence cut off by the end of the text, or broken by a bad byte, consumes only the
        // bytes read so far. The bad byte then starts the next sequence.
        if (i + k >= text.size())
            return k;
        const unsigned char next = static_cast<unsigned char>(text[i + k]);
        if (next < low || next > high)
            return k;
        // For "\xC4\x85" the value goes from 0x04 to (0x04 << 6) | 0x05 = 0x105.
        value = (value << 6) | (next & 0x3F);
        low = 0x80, high = 0xBF;
    }
    codePoint = value;
    return length;
}

void AppendUtf8(std::string& text, char32_t codePoint)
{
    if (codePoint < 0x80) {
        text += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        // For example, 0x105 is written as C4 85, and 0x20AC below as E2 82 AC.
        text += static_cast<char>(0xC0 | (codePoint >> 6));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        // Every character of the three pages lies in the basic plane.
        text += static_cast<char>(0xE0 | (codePoint >> 12));
        text += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

char32_t UnicodeOfByte(TCodePage codePage, char c)
{
    char32_t codePoint = kReplacementCharacter;
    CharToUnicode(codePage, static_cast<unsigned char>(c), codePoint); // leaves it for an undefined byte
    return codePoint;
}

} // namespace

bool CodePageOfLanguage(const std::string& language, TCodePage& codePage)
{
    // On an unknown language, codePage is left unchanged.
    if (language == "pl" || language == "en" || language == "de" || language == "cz")
        codePage = TCodePage::cp1250;
    else if (language == "lt" || language == "lv")
        codePage = TCodePage::cp1257;
    else if (language == "ru")
        codePage = TCodePage::cp1251;
    else
        return false;
    return true;
}

TCodePage ActiveCodePage()
{
    return ActiveCodePageStorage();
}

void SetActiveCodePage(TCodePage codePage)
{
    ActiveCodePageStorage() = codePage;
}

std::string AnsiLowerCase(const std::string& s)
{
    return MapBytes(s, DataOf(ActiveCodePage()).lower);
}

std::string AnsiUpperCase(const std::string& s)
{
    return MapBytes(s, DataOf(ActiveCodePage()).upper);
}

int AnsiCompareStr(const std::string& a, const std::string& b)
{
    const int order = CompareByWeight(a, b);
    // Strings that are equal by place break the tie on their bytes, so "AB" (0x41) sorts before
    // "ab" (0x61).
    return order != 0 ? order : Sign(a.compare(b));
}

int AnsiCompareText(const std::string& a, const std::string& b)
{
    return CompareByWeight(a, b);
}

bool AnsiSameText(const std::string& a, const std::string& b)
{
    // Strings of different lengths can never compare equal, so the length check only saves the
    // scan.
    return a.size() == b.size() && AnsiCompareText(a, b) == 0;
}

int CompareTextAscii(const std::string& a, const std::string& b)
{
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const int ca = LowerAscii(static_cast<unsigned char>(a[i]));
        const int cb = LowerAscii(static_cast<unsigned char>(b[i]));
        if (ca != cb)
            return ca - cb;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameTextAscii(const std::string& a, const std::string& b)
{
    return a.size() == b.size() && CompareTextAscii(a, b) == 0;
}

std::string LowerCaseAscii(const std::string& s)
{
    std::string result = s;
    for (char& c : result)
        c = static_cast<char>(LowerAscii(static_cast<unsigned char>(c)));
    return result;
}

std::string UpperCaseAscii(const std::string& s)
{
    std::string result = s;
    for (char& c : result)
        c = static_cast<char>(UpperAscii(static_cast<unsigned char>(c)));
    return result;
}

bool CharToUnicode(TCodePage codePage, unsigned char byte, char32_t& codePoint)
{
    // Bytes below 128 are ASCII in every page. A byte from the upper half is looked up at its
    // offset into the page's table.
    const char32_t mapped = byte < 128 ? byte : CodePageHighHalf(codePage)[byte - 128];
    if (mapped == kNoCodePoint)
        return false;
    codePoint = mapped;
    return true;
}

bool UnicodeToChar(TCodePage codePage, char32_t codePoint, unsigned char& byte)
{
    return FindByte(DataOf(codePage).fromUnicode, codePoint, byte);
}

std::string CodePageFromUtf16(std::u16string_view text, TCodePage codePage)
{
    std::string result;
    // Each UTF-16 unit produces at most one byte, so the input length is enough room.
    result.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t codePoint = text[i];
        if (IsHighSurrogate(codePoint) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
            // The pair D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. Both units are
            // consumed and only one byte is appended.
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (IsHighSurrogate(codePoint) || IsLowSurrogate(codePoint)) {
            // An unpaired surrogate becomes kNoCodePoint, which AppendCodePoint writes as a space.
            codePoint = kNoCodePoint;
        }
        AppendCodePoint(result, codePoint, codePage);
    }
    return result;
}

std::string CodePageFromUtf8(std::string_view text, TCodePage codePage)
{
    std::string result;
    result.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        char32_t codePoint = kNoCodePoint;
        // DecodeUtf8 always consumes at least one byte, so the loop always moves forward.
        i += DecodeUtf8(text, i, codePoint);
        AppendCodePoint(result, codePoint, codePage);
    }
    return result;
}

std::u16string CodePageToUtf16(std::string_view text, TCodePage codePage)
{
    std::u16string result;
    result.reserve(text.size());
    for (char c : text)
        result += static_cast<char16_t>(UnicodeOfByte(codePage, c));
    return result;
}

std::string CodePageToUtf8(std::string_view text, TCodePage codePage)
{
    std::string result;
    result.reserve(text.size());
    for (char c : text)
        AppendUtf8(result, UnicodeOfByte(codePage, c));
    return result;
}
