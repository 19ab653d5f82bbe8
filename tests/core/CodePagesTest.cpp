/*
 * Tests the single-byte code pages listed in kAllPages: which language code picks which page, the
 * byte-to-Unicode tables, case mapping, comparison and sorting in the active page, and conversion
 * to and from UTF-8 and UTF-16. Tests that depend on the active page switch to it through
 * ActivePage, which restores the previous page when it leaves scope, so later tests see the
 * program's setting. The conversion tests pass the page explicitly instead. Input that can't be
 * mapped is checked to become spaces when going to bytes and U+FFFD when coming from bytes.
 */
#include "core/CodePages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

// Every page the comparison test walks through.
const TCodePage kAllPages[] = {TCodePage::cp1250, TCodePage::cp1251, TCodePage::cp1257};

// Runs a test in one code page and restores the program's afterwards.
class ActivePage {
public:
    // Saves the current page before switching to the new one. The destructor puts the saved page
    // back, so nested scopes unwind in reverse order.
    explicit ActivePage(TCodePage codePage) : saved_(ActiveCodePage()) { SetActiveCodePage(codePage); }
    ~ActivePage() { SetActiveCodePage(saved_); }

private:
    TCodePage saved_;
};

// "x" followed by one byte.
std::string XAndByte(int b)
{
    // The leading x means the two strings of each pair differ only in their second byte, and that
    // includes byte 0.
    std::string s = "x";
    s += static_cast<char>(b);
    return s;
}

} // namespace

TEST(CodePages, LanguagesChooseTheirPage)
{
    const std::pair<const char*, TCodePage> cases[] = {
        {"pl", TCodePage::cp1250}, {"en", TCodePage::cp1250}, {"de", TCodePage::cp1250},
        {"cz", TCodePage::cp1250}, {"lt", TCodePage::cp1257}, {"lv", TCodePage::cp1257},
        {"ru", TCodePage::cp1251},
    };
    for (const auto& [language, expected] : cases) {
        TCodePage page = TCodePage::cp1251;
        ASSERT_TRUE(CodePageOfLanguage(language, page)) << language;
        EXPECT_EQ(page, expected) << language;
    }
    // Upper-case PL and the unknown uk are refused, so language codes are matched exactly.
    TCodePage page = TCodePage::cp1250;
    EXPECT_FALSE(CodePageOfLanguage("PL", page));
    EXPECT_FALSE(CodePageOfLanguage("uk", page));
    EXPECT_FALSE(CodePageOfLanguage("", page));
}

TEST(CodePages, BytesMapToThePublishedCodePoints)
{
    struct Case {
        TCodePage page;
        int byte;
        char32_t codePoint; // 0: undefined in the page
    };
    const Case cases[] = {
        {TCodePage::cp1250, 0x41, U'A'},    {TCodePage::cp1250, 0x80, U'€'},
        {TCodePage::cp1250, 0x81, 0},       {TCodePage::cp1250, 0x83, 0},
        {TCodePage::cp1250, 0x88, 0},       {TCodePage::cp1250, 0x90, 0},
        {TCodePage::cp1250, 0x98, 0},       {TCodePage::cp1250, 0x8C, U'Ś'},
        {TCodePage::cp1250, 0x8F, U'Ź'},    {TCodePage::cp1250, 0xA3, U'Ł'},
        {TCodePage::cp1250, 0xA5, U'Ą'},    {TCodePage::cp1250, 0xAF, U'Ż'},
        {TCodePage::cp1250, 0xB9, U'ą'},    {TCodePage::cp1250, 0xBF, U'ż'},
        {TCodePage::cp1250, 0xCA, U'Ę'},    {TCodePage::cp1250, 0xD9, U'Ů'},
        {TCodePage::cp1250, 0xF3, U'ó'},    {TCodePage::cp1250, 0xFF, U'˙'},
        {TCodePage::cp1251, 0x80, U'Ђ'},    {TCodePage::cp1251, 0x88, U'€'},
        {TCodePage::cp1251, 0x98, 0},       {TCodePage::cp1251, 0xA8, U'Ё'},
        {TCodePage::cp1251, 0xB4, U'ґ'},    {TCodePage::cp1251, 0xB9, U'№'},
        {TCodePage::cp1251, 0xC0, U'А'},    {TCodePage::cp1251, 0xFF, U'я'},
        {TCodePage::cp1257, 0x80, U'€'},    {TCodePage::cp1257, 0x8D, U'¨'},
        {TCodePage::cp1257, 0x9F, 0},       {TCodePage::cp1257, 0xA1, 0},
        {TCodePage::cp1257, 0xA5, 0},       {TCodePage::cp1257, 0xA8, U'Ø'},
        {TCodePage::cp1257, 0xC0, U'Ą'},    {TCodePage::cp1257, 0xC1, U'Į'},
        {TCodePage::cp1257, 0xCB, U'Ė'},    {TCodePage::cp1257, 0xD8, U'Ų'},
        {TCodePage::cp1257, 0xDB, U'Ū'},    {TCodePage::cp1257, 0xEC, U'ģ'},
        {TCodePage::cp1257, 0xFE, U'ž'},    {TCodePage::cp1257, 0xFF, U'˙'},
    };
    for (const Case& c : cases) {
        char32_t codePoint = 0;
        const bool defined = CharToUnicode(c.page, static_cast<unsigned char>(c.byte), codePoint);
        // A zero code point in the table means CharToUnicode must report the byte as undefined.
        EXPECT_EQ(defined, c.codePoint != 0) << std::hex << c.byte;
        if (defined) {
            EXPECT_EQ(codePoint, c.codePoint) << std::hex << c.byte;
        }
    }
}

TEST(CodePages, EachPageIsOneToOneBetweenItsBytesAndUnicode)
{
    // The count is 256 minus the undefined bytes. For cp1250 that is 256 - 5 = 251, matching its
    // five undefined bytes in the table test; cp1251 has only 0x98 undefined, giving 255.
    const std::pair<TCodePage, int> definedBytes[] = {
        {TCodePage::cp1250, 251}, {TCodePage::cp1251, 255}, {TCodePage::cp1257, 244}};
    for (const auto& [page, expectedCount] : definedBytes) {
        int defined = 0;
        for (int b = 0; b < 256; ++b) {
            char32_t codePoint = 0;
            if (!CharToUnicode(page, static_cast<unsigned char>(b), codePoint))
                continue;
            ++defined;
            unsigned char back = 0;
            // Each defined byte maps back to itself, so no two bytes share a code point.
            ASSERT_TRUE(UnicodeToChar(page, codePoint, back)) << b;
            EXPECT_EQ(back, b);
        }
        EXPECT_EQ(defined, expectedCount);
        // Counting across the whole basic plane shows that no code point outside the table maps to
        // a byte, so the mapping is one to one in both directions.
        int mapped = 0;
        for (char32_t codePoint = 0; codePoint < 0x10000; ++codePoint) {
            unsigned char byte = 0;
            mapped += UnicodeToChar(page, codePoint, byte) ? 1 : 0;
        }
        EXPECT_EQ(mapped, expectedCount);
    }
}

TEST(CodePages, CaseMappingUsesEachPagesOwnLetterPairs)
{
    struct Case {
        TCodePage page;
        std::string upper;
        std::string lower;
    };
    const Case cases[] = {
        // A-Z, then Ą Ć Ę Ł Ń Ó Ś Ź Ż, Š Ť Ž, Ŕ Ů Ű Ţ Đ
        {TCodePage::cp1250, "AZ\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF\x8A\x8D\x8E\xC0\xD9\xDB\xDE\xD0",
         "az\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF\x9A\x9D\x9E\xE0\xF9\xFB\xFE\xF0"},
        // А Я Ё Ђ Ѓ Ў Ґ І Ї Є Ј Ѕ Џ
        {TCodePage::cp1251, "\xC0\xDF\xA8\x80\x81\xA1\xA5\xB2\xAF\xAA\xA3\xBD\x8F",
         "\xE0\xFF\xB8\x90\x83\xA2\xB4\xB3\xBF\xBA\xBC\xBE\x9F"},
        // Ą Į Ė Ų Ū Š Ž Ø Æ Ŗ Ģ
        {TCodePage::cp1257, "\xC0\xC1\xCB\xD8\xDB\xD0\xDE\xA8\xAF\xAA\xCC",
         "\xE0\xE1\xEB\xF8\xFB\xF0\xFE\xB8\xBF\xBA\xEC"},
    };
    for (const Case& c : cases) {
        // Case mapping uses the active page, so each case switches to its own page first.
        ActivePage active(c.page);
        EXPECT_EQ(AnsiLowerCase(c.upper), c.lower);
        EXPECT_EQ(AnsiUpperCase(c.lower), c.upper);
    }
    // Letters without a partner in the page, and symbols, keep their byte.
    ActivePage latin(TCodePage::cp1250);
    const std::string unchanged = "\xDF\xB5\xD7\xF7 1-\xA7";  // ß µ × ÷ space 1 - §
    EXPECT_EQ(AnsiUpperCase(unchanged), unchanged);
    EXPECT_EQ(AnsiLowerCase(unchanged), unchanged);
    // UpperCaseAscii changes only a to z; the page's own letter at the front keeps its byte.
    EXPECT_EQ(UpperCaseAscii("\xB9" "abc"), "\xB9" "ABC");
}

TEST(CodePages, SameTextHoldsExactlyForStringsAlikeWhenLowerCased)
{
    // All 65,536 byte pairs in each page. ASSERT ends the test at the first mismatch rather than
    // reporting thousands of them.
    for (TCodePage page : kAllPages) {
        ActivePage active(page);
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                const std::string sa = XAndByte(a), sb = XAndByte(b);
                const bool alike = AnsiLowerCase(sa) == AnsiLowerCase(sb);
                // AnsiSameText must agree exactly with comparing the lower-cased strings.
                ASSERT_EQ(AnsiSameText(sa, sb), alike) << a << " " << b;
                // AnsiCompareStr is zero only for identical bytes and changes sign when its
                // arguments are swapped. std::sort below relies on that consistent ordering.
                ASSERT_EQ(AnsiCompareStr(sa, sb) == 0, a == b) << a << " " << b;
                ASSERT_EQ(AnsiCompareStr(sa, sb), -AnsiCompareStr(sb, sa)) << a << " " << b;
            }
        }
    }
}

TEST(CodePages, SortingPutsLettersWithDiacriticsAfterTheirBaseLetter)
{
    struct Case {
        TCodePage page;
        std::vector<std::string> ordered;
    };
    const Case cases[] = {
        // 1 - a ą b c ć ... l ł ... z ź ż, whole words, then an undefined byte
        {TCodePage::cp1250,
         {"-", "1", "a", "\xB9", "b", "cyrk", "\xE6ma", "lody", "\xB3\xB9ka", "n", "\xF1", "o", "\xF3",
          "s", "\x9C", "z", "\x9F", "\xBF", "\x81"}},
        // а б ... е ё ж ... я
        {TCodePage::cp1251, {"\xE0", "\xE1", "\xE5", "\xB8", "\xE6", "\xFF"}},
        // Lithuanian: a ą c č e ę ė s š u ų ū z ž
        {TCodePage::cp1257,
         {"a", "\xE0", "c", "\xE8", "e", "\xE6", "\xEB", "s", "\xF0", "u", "\xF8", "\xFB", "z", "\xFE"}},
    };
    // The fixed seed makes the shuffle repeatable, and sorting must restore the listed order from
    // it.
    std::mt19937 random(7);
    for (const Case& c : cases) {
        ActivePage active(c.page);
        std::vector<std::string> shuffled = c.ordered;
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        std::sort(shuffled.begin(), shuffled.end(),
                  [](const std::string& a, const std::string& b) { return AnsiCompareStr(a, b) < 0; });
        EXPECT_EQ(shuffled, c.ordered);
    }
}

TEST(CodePages, TextComparisonIgnoresCaseAndStrBreaksTiesByBytes)
{
    ActivePage active(TCodePage::cp1250);
    const std::string upper = "\xA3\xA5KA";  // ŁĄKA
    const std::string lower = "\xB3\xB9ka";  // łąka
    // Text comparison ignores case, while Str still orders the upper-case form first.
    EXPECT_EQ(AnsiCompareText(upper, lower), 0);
    EXPECT_TRUE(AnsiSameText(upper, lower));
    EXPECT_LT(AnsiCompareStr(upper, lower), 0);
    EXPECT_LT(AnsiCompareText("ab", "ABC"), 0);
    EXPECT_GT(AnsiCompareText("\xB3" "a", "LZ"), 0);  // ła after lz
    // The Ascii forms leave every other byte alone.
    EXPECT_FALSE(SameTextAscii(upper, lower));
    EXPECT_TRUE(SameTextAscii("I\\Layout", "i\\LAYOUT"));
    EXPECT_LT(CompareTextAscii("abc", "ABD"), 0);
}

TEST(CodePages, Utf8ConvertsBothWaysInEveryPage)
{
    struct Case {
        TCodePage page;
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {TCodePage::cp1250, "Zażółć gęślą jaźń €", "Za\xBF\xF3\xB3\xE6 g\xEA\x9Cl\xB9 ja\x9F\xF1 \x80"},
        {TCodePage::cp1251, "Съешь ещё, Ґ №", "\xD1\xFA\xE5\xF8\xFC \xE5\xF9\xB8, \xA5 \xB9"},
        {TCodePage::cp1257, "Ąžuolas šešėlis Ų", "\xC0\xFEuolas \xF0" "e\xF0\xEBlis \xD8"},
    };
    for (const Case& c : cases) {
        // Both directions are checked, and the trip through UTF-16 must give back the same bytes.
        EXPECT_EQ(CodePageFromUtf8(c.utf8, c.page), c.bytes);
        EXPECT_EQ(CodePageToUtf8(c.bytes, c.page), c.utf8);
        EXPECT_EQ(CodePageFromUtf16(CodePageToUtf16(c.bytes, c.page), c.page), c.bytes);
    }
}

TEST(CodePages, UnicodeThePageLacksBecomesOneSpaceEach)
{
    struct Case {
        const char* what;
        std::string utf8;
        std::string bytes;
    };
    const Case cases[] = {
        {"Cyrillic in a Latin page", "a\xD0\xB6" "b", "a b"},
        {"a character outside the basic plane", "a\xF0\x9F\x98\x80" "b", "a b"},
        {"a lone continuation byte", "a\x80" "b", "a b"},
        {"a truncated sequence at the end", "a\xC5", "a "},
        {"a truncated sequence inside", "a\xE2\x82" "b", "a b"},
        {"an overlong encoding", "a\xC0\xAF" "b", "a  b"},
        {"an encoded surrogate", "a\xED\xA0\x80" "b", "a   b"},
        {"a byte never used in UTF-8", "\xFF", " "},
    };
    // Malformed UTF-8 gives a space for each byte that fails to decode: two for the overlong form
    // and three for the encoded surrogate. A whole character that is missing from the page, or
    // lies outside the plane, gives a single space.
    for (const Case& c : cases)
        EXPECT_EQ(CodePageFromUtf8(c.utf8, TCodePage::cp1250), c.bytes) << c.what;

    // The lone surrogates D800 and DC00 each become one space, and so does the valid pair for the
    // character beyond the basic plane.
    const std::u16string surrogates = u"a\U0001F600b\xD800" "c\xDC00";
    EXPECT_EQ(CodePageFromUtf16(surrogates, TCodePage::cp1257), "a b c ");
    // The first character is in cp1251 and maps to its byte; the second is not and becomes a
    // space.
    EXPECT_EQ(CodePageFromUtf16(u"\u0436\u00DF", TCodePage::cp1251), "\xE6 ");
}

TEST(CodePages, UndefinedBytesBecomeTheReplacementCharacter)
{
    // Byte 0x98, undefined in cp1251 according to the table test, becomes U+FFFD, which is three
    // bytes in UTF-8.
    EXPECT_EQ(CodePageToUtf8("a\x98" "b", TCodePage::cp1251), "a\xEF\xBF\xBD" "b");
    EXPECT_EQ(CodePageToUtf16("\xA1", TCodePage::cp1257), u"\uFFFD");
    // An embedded zero byte passes through unchanged. The explicit length of 2 keeps it from
    // ending the string.
    EXPECT_EQ(CodePageToUtf8(std::string("\0z", 2), TCodePage::cp1250), std::string("\0z", 2));
}
