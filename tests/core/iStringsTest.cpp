/*
 * Tests the string helpers: splitting into and joining a TStringList, cutting around separators,
 * replacing, trimming, searching, code-page case mapping, integer and fixed-point formatting and
 * parsing, and TiStrings lookups. Tests that change the active code page save it first and restore
 * it at the end, so later tests see the earlier one.
 */
#include "core/CodePages.h"
#include "core/iStrings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

// Copies the list's lines into a vector so a whole result compares in one expectation.
std::vector<std::string> Lines(const TStringList& list)
{
    return list.Lines();
}

} // namespace

TEST(iStrings, SplitKeepsEmptyPiecesAndAppends)
{
    struct Case {
        std::string s;
        char ch;
        std::vector<std::string> pieces;
    };
    // Every separator ends a piece, so a trailing one adds an empty piece, "," gives two, and an
    // empty text gives none.
    const Case cases[] = {
        {"a,,b,", ',', {"a", "", "b", ""}},
        {"a,b", ',', {"a", "b"}},
        {",", ',', {"", ""}},
        {"abc", ',', {"abc"}},
        {"", ',', {}},
        {"key\tpl\t\tlt", '\t', {"key", "pl", "", "lt"}},
    };
    for (const Case& c : cases) {
        // The list starts with "kept" to show that Split appends rather than clearing.
        TStringList list{"kept"};
        Split(c.s, list, c.ch);
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.pieces.begin(), c.pieces.end());
        EXPECT_EQ(Lines(list), expected) << c.s;
    }
}

TEST(iStrings, SplitTextAlwaysAddsTheRemainder)
{
    struct Case {
        std::string s;
        std::string sep;
        std::vector<std::string> pieces;
    };
    // The separator must match in full, so a lone \r or \n in "a\rb\nc" does not split. An empty
    // text still yields one empty line, and an empty separator leaves the text whole.
    const Case cases[] = {
        {"x\r\n", "\r\n", {"x", ""}},
        {"a\r\nb\r\n\r\nc", "\r\n", {"a", "b", "", "c"}},
        {"a\rb\nc", "\r\n", {"a\rb\nc"}},
        {"", "\r\n", {""}},
        {"one::two:three", "::", {"one", "two:three"}},
        {"abc", "", {"abc"}},
    };
    for (const Case& c : cases) {
        TStringList list;
        SplitText(c.s, list, c.sep);
        EXPECT_EQ(Lines(list), c.pieces) << c.s;
    }
}

TEST(iStrings, JoinPutsTheSeparatorBetweenLines)
{
    EXPECT_EQ(Join(TStringList{"a", "", "b;c"}, ";"), "a;;b;c");
    EXPECT_EQ(Join(TStringList{"only"}, ", "), "only");
    EXPECT_EQ(Join(TStringList{}, ", "), "");
}

TEST(iStrings, BeforeAndAfterTheFirstAndLastSeparator)
{
    struct Case {
        std::string s, sep, beforeFirst, beforeLast, afterFirst, afterLast;
    };
    // When the separator is missing or empty, the Before functions return the whole text and the
    // After functions an empty one; multi-character separators match whole, as "--" shows.
    const Case cases[] = {
        {"abc", "x", "abc", "abc", "", ""},
        {"i\\layout\\bg.png", "\\", "i", "i\\layout", "layout\\bg.png", "bg.png"},
        {"a--b--c", "--", "a", "a--b", "b--c", "c"},
        {"-a-", "-", "", "-a", "a-", ""},
        {"abc", "", "abc", "abc", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BeforeFirst(c.s, c.sep), c.beforeFirst) << c.s;
        EXPECT_EQ(BeforeLast(c.s, c.sep), c.beforeLast) << c.s;
        EXPECT_EQ(AfterFirst(c.s, c.sep), c.afterFirst) << c.s;
        EXPECT_EQ(AfterLast(c.s, c.sep), c.afterLast) << c.s;
    }
}

TEST(iStrings, ReplaceNeverRescansInsertedText)
{
    struct Case {
        std::string s, oldText, newText, result;
    };
    // Matches are replaced left to right without overlap, and the search resumes after each
    // replacement: "aaaa" with "aa" to "a" finds two matches and gives "aa". Matching is
    // case-sensitive, and an empty search text changes nothing.
    const Case cases[] = {
        {"aaa", "a", "aa", "aaaaaa"},
        {"aaaa", "aa", "a", "aa"},
        {"Starter # of #", "#", "12", "Starter 12 of 12"},
        {"abcABC", "abc", "x", "xABC"},
        {"abc", "", "x", "abc"},
        {"", "a", "b", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Replace(c.s, c.oldText, c.newText), c.result) << c.s;
}

TEST(iStrings, CuttingClampsToTheText)
{
    EXPECT_EQ(Left("abcdef", 2), "ab");
    EXPECT_EQ(Left("ab", 5), "ab");
    EXPECT_EQ(Left("ab", -1), "");
    EXPECT_EQ(Right("abcdef", 2), "ef");
    EXPECT_EQ(Right("ab", 5), "ab");
    EXPECT_EQ(Right("ab", 0), "");
    // Mid's start is zero-based.
    EXPECT_EQ(Mid("abcdef", 2, 3), "cde");
    // A negative count takes the rest of the text.
    EXPECT_EQ(Mid("abcdef", 2, -1), "cdef");
    EXPECT_EQ(Mid("abcdef", 4, 10), "ef");
    EXPECT_EQ(Mid("abcdef", 9, 1), "");
    // A negative start is moved to 0 and the count is kept, giving "ab" rather than nothing.
    EXPECT_EQ(Mid("abcdef", -2, 2), "ab");
    EXPECT_EQ(Mid("abcdef", 0, 0), "");
}

TEST(iStrings, TrimAndCollapseSpaces)
{
    // Trim drops every character with a code up to 32 at both ends, NUL and \x01 included; inner
    // spaces stay.
    EXPECT_EQ(Trim(std::string("\0\t \r\n a b \x01\x20", 12)), "a b");
    EXPECT_EQ(Trim("\xA0x\xA0"), "\xA0x\xA0");  // a no-break space is code 160
    EXPECT_EQ(Trim(" \t "), "");
    // Only runs of spaces shrink to one space; tab runs are left alone.
    EXPECT_EQ(CollapseSpaces("  a   b\t\tc "), " a b\t\tc ");
    EXPECT_EQ(CollapseSpaces(""), "");
}

TEST(iStrings, SearchesAreCaseSensitiveAndOneBased)
{
    EXPECT_TRUE(Contains("Projekt", "jek"));
    EXPECT_FALSE(Contains("Projekt", "JEK"));
    // An empty search text is never contained.
    EXPECT_FALSE(Contains("Projekt", ""));
    EXPECT_EQ(PosFrom("abcabc", "bc", 1), 2);
    EXPECT_EQ(PosFrom("abcabc", "bc", 2), 2);
    EXPECT_EQ(PosFrom("abcabc", "bc", 3), 5);
    // From position 6 only "c" is left, so "bc" is not found and the result is 0.
    EXPECT_EQ(PosFrom("abcabc", "bc", 6), 0);
    // Positions are one-based, and a start below 1 searches from 1.
    EXPECT_EQ(PosFrom("abcabc", "bc", -4), 2);
    EXPECT_EQ(PosFrom("abcabc", "x", 1), 0);
    EXPECT_EQ(PosFrom("abc", "c", 99), 0);
}

TEST(iStrings, CaseMappingFollowsTheActiveCodePage)
{
    // The active code page is global, so it is saved here and restored at the end.
    const TCodePage saved = ActiveCodePage();
    SetActiveCodePage(TCodePage::cp1250);
    EXPECT_EQ(UpperCase("za\xBF\xF3\xB3\xE6"), "ZA\xAF\xD3\xA3\xC6");  // zażółć
    EXPECT_EQ(LowerCase("ZA\xAF\xD3\xA3\xC6"), "za\xBF\xF3\xB3\xE6");
    SetActiveCodePage(TCodePage::cp1251);
    EXPECT_EQ(UpperCase("\xE4\xEE\xEC"), "\xC4\xCE\xCC");  // дом
    SetActiveCodePage(saved);
}

TEST(iStrings, RepeatTextAndIntText)
{
    EXPECT_EQ(RepeatText("ab", 3), "ababab");
    EXPECT_EQ(RepeatText("ab", 0), "");
    EXPECT_EQ(RepeatText("ab", -2), "");
    EXPECT_EQ(IntText(0), "0");
    // IntText takes 64-bit values, so numbers past the int32 range print in full.
    EXPECT_EQ(IntText(-2147483648LL), "-2147483648");
    EXPECT_EQ(IntText(1234567890123LL), "1234567890123");
}

TEST(iStrings, ToIntTakesOnlyWholeDecimalNumbers)
{
    // Only an optional single sign followed by decimal digits that fit in int32 parses; anything
    // else, spaces, fractions, hex and overflow included, gives 0.
    const std::pair<const char*, int> cases[] = {
        {"42", 42},          {"-17", -17},         {"+5", 5},
        {"007", 7},          {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", 0},   {"-2147483649", 0},   {"99999999999", 0},
        {"", 0},             {"+", 0},             {"-", 0},
        {"+-5", 0},          {"--5", 0},           {" 5", 0},
        {"5 ", 0},           {"1.5", 0},           {"0x1A", 0},
        {"12abc", 0},        {"abc", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ToInt(text), value) << text;
}

TEST(iStrings, ParseListTakesQuotedAndPlainItems)
{
    struct Case {
        std::string s;
        std::vector<std::string> items;
    };
    // Items are separated by ';'. Leading spaces of an item are skipped and trailing ones kept, a
    // quoted item may hold ';', text after its closing quote up to the next ';' is dropped, and an
    // unclosed quote runs to the end.
    const Case cases[] = {
        {"a;b;c", {"a", "b", "c"}},
        {"  a ; b", {"a ", "b"}},
        {"\"x;y\" ; z", {"x;y", "z"}},
        {"\"quoted\"tail;next", {"quoted", "next"}},
        {"\"open;end", {"open;end"}},
        {"a;b;", {"a", "b", ""}},
        {"", {""}},
        {";", {"", ""}},
    };
    for (const Case& c : cases) {
        // Unlike Split, ParseList replaces the list's contents, so "old line" never appears.
        TStringList list{"old line"};
        ParseList(c.s, list);
        EXPECT_EQ(Lines(list), c.items) << c.s;
    }
}

TEST(iStrings, FormatFixedRoundsTiesToEvenAndPads)
{
    struct Case {
        int digits;
        bool grouped;
        double x;
        const char* text;
    };
    // Rounding works on the double's exact value with ties to even: 0.125 and 0.375 are exact in
    // binary and go to 0.12 and 0.38, and 12.25 with one digit goes to 12.2. Grouping puts a space
    // every three integer digits after rounding, so 999.999 becomes "1 000.00". A negative digit
    // count acts as 0, and a negative that rounds to zero loses its sign.
    const Case cases[] = {
        {2, false, 1.5, "1.50"},
        {2, false, 0.05, "0.05"},
        {1, false, 12.25, "12.2"},
        {2, false, 0.125, "0.12"},
        {2, false, 0.375, "0.38"},
        {0, false, 2.5, "2"},
        {0, false, 3.5, "4"},
        {2, false, 0.0, "0.00"},
        {3, false, 0.0004, "0.000"},
        {3, false, 0.0006, "0.001"},
        {2, false, 24.934, "24.93"},
        {2, false, 0.5, "0.50"},
        {2, true, 1234567.891, "1 234 567.89"},
        {2, true, 123456.0, "123 456.00"},
        {0, true, 1000.0, "1 000"},
        {2, true, 999.999, "1 000.00"},
        {2, true, 12.0, "12.00"},
        {-1, false, 7.6, "8"},
        {2, false, -1.5, "-1.50"},
        {2, true, -1234.5, "-1 234.50"},
        {2, false, -0.004, "0.00"},
        {0, false, 1e20, "100000000000000000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFixed(c.digits, c.grouped, c.x), c.text) << c.digits << " " << c.x;

    EXPECT_EQ(FormatFixed(2, false, std::numeric_limits<double>::quiet_NaN()), "NaN");
    EXPECT_EQ(FormatFixed(2, false, -HUGE_VAL), "-INF");
    const std::string largest = FormatFixed(30, false, 1e300);
    EXPECT_EQ(largest.substr(0, 4), "1000");
    // 1e300 prints all 301 integer digits with no exponent, then the point and 30 decimals.
    EXPECT_EQ(largest.size(), 301u + 1 + 30);
}

TEST(iStrings, TiStringsLooksUpUnsortedListsIgnoringOnlyAsciiCase)
{
    const TCodePage saved = ActiveCodePage();
    SetActiveCodePage(TCodePage::cp1250);
    // Unsorted, IndexOf ignores case for ASCII letters only, so the first of two spellings wins
    // and a non-ASCII capital never matches its lowercase form.
    TiStrings names;
    names.Add("i\\layout\\bg.png");
    names.Add("I\\Layout\\BG.PNG");
    names.Add("\xA3\xB9ka");  // Łąka
    EXPECT_EQ(names.IndexOf("I\\LAYOUT\\BG.PNG"), 0);
    EXPECT_EQ(names.IndexOf("\xA3\xB9" "KA"), 2);
    EXPECT_EQ(names.IndexOf("\xB3\xB9ka"), -1);  // łąka: Ł and ł are not ASCII
    EXPECT_EQ(names.IndexOf("bg.png"), -1);

    // Sorted, the list's own search decides, which ignores case in the code page.
    names.SetSorted(true);
    EXPECT_EQ(names.IndexOf("\xB3\xA5KA"), names.IndexOf("\xA3\xB9ka"));
    EXPECT_NE(names.IndexOf("\xB3\xA5KA"), -1);
    EXPECT_EQ(names.IndexOf("missing"), -1);

    // Through the base class the override still answers.
    const TStringList& asList = names;
    // Sorting is turned off again so the ASCII-only search has to answer through the base-class
    // reference.
    names.SetSorted(false);
    EXPECT_EQ(asList.IndexOf("I\\LAYOUT\\BG.PNG"), 0);
    SetActiveCodePage(saved);
}
