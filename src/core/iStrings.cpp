/*
 * Implements byte-string helpers: slicing with clamped counts, trimming, cutting at separators,
 * replacing, splitting, joining, integer parsing and fixed-point number formatting. Every search
 * goes through FindFirst or FindLast, which report an empty separator as never found, so Replace,
 * SplitText and the Before/After family keep or return s whole for it. FormatFixed scales by a
 * power of ten, rounds with nearbyint, gets the digits from ScaledDigits, optionally groups the
 * whole part, and then puts back the sign and the decimal point. TiStrings replaces only the
 * unsorted lookup, with a linear scan using SameTextAscii.
 */
#include "core/iStrings.h"

#include "core/CodePages.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace {

constexpr size_t kNotFound = std::string::npos;
// Clamped maps any larger digits to this cap, so FormatFixed never scales by more than 10^30.
constexpr size_t kMostDecimals = 30;

// Position of the first / last occurrence; kNotFound for an empty sep.
size_t FindFirst(const std::string& s, const std::string& sep, size_t from = 0)
{
    // Without this guard find would match an empty sep at from itself, and since from then
    // advances by sep.size() = 0, the loops in Replace and SplitText would never end.
    return sep.empty() ? kNotFound : s.find(sep, from);
}

size_t FindLast(const std::string& s, const std::string& sep)
{
    return sep.empty() ? kNotFound : s.rfind(sep);
}

size_t Clamped(int n, size_t limit)
{
    // A count of 0 or less gives 0 and a larger one stops at limit, e.g. Left("abc", 7) takes 3
    // characters.
    return n <= 0 ? 0 : std::min(static_cast<size_t>(n), limit);
}

bool IsBlank(char c)
{
    // The cast keeps bytes 128 to 255, which are negative as signed char, from counting as blank.
    return static_cast<unsigned char>(c) <= 32;
}

// The decimal digits of a whole, non-negative value held in a double.
std::string WholeDigits(double whole)
{
    // Enough room for the 309 whole digits of the largest finite double plus the terminator.
    char buffer[400];
    const int length = std::snprintf(buffer, sizeof buffer, "%.0f", whole);
    return std::string(buffer, static_cast<size_t>(length));
}

// The digits of |x| × 10^decimals (already rounded to scaled), with leading
// zeros so that at least one stands before the decimals.
std::string ScaledDigits(double scaled, double x, size_t decimals)
{
    // A value too large to scale is whole already (above 1e278).
    std::string text = std::isinf(scaled) ? WholeDigits(std::fabs(x)) + std::string(decimals, '0')
                                          : WholeDigits(std::fabs(scaled));
    // Pads so that at least one digit stands before the decimals, e.g. decimals 2 and scaled 5
    // give "5", padded to "005", whole part "0".
    if (text.size() <= decimals)
        text.insert(0, decimals + 1 - text.size(), '0');
    return text;
}

std::string GroupedByThousands(const std::string& digits)
{
    std::string result;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A space goes before each digit whose count of remaining digits, itself included, is a
        // multiple of three, e.g. "1234567" gives "1 234 567".
        if (i > 0 && (digits.size() - i) % 3 == 0)
            result += ' ';
        result += digits[i];
    }
    return result;
}

} // namespace

int TiStrings::IndexOf(const std::string& s) const
{
    // A sorted list keeps the base class's own lookup.
    if (Sorted())
        return TStringList::IndexOf(s);
    for (int i = 0; i < Count(); ++i) {
        if (SameTextAscii(Strings(i), s))
            return i;
    }
    return -1;
}

std::string Left(const std::string& s, int n)
{
    return s.substr(0, Clamped(n, s.size()));
}

std::string Right(const std::string& s, int n)
{
    // Clamped never exceeds s.size(), so the subtraction cannot wrap around.
    return s.substr(s.size() - Clamped(n, s.size()));
}

std::string Mid(const std::string& s, int start, int count)
{
    // A start past the end clamps to s.size(), which gives an empty result instead of substr
    // throwing.
    const size_t from = Clamped(start, s.size());
    return count < 0 ? s.substr(from) : s.substr(from, static_cast<size_t>(count));
}

std::string Trim(const std::string& s)
{
    size_t first = 0;
    size_t last = s.size();
    while (first < last && IsBlank(s[first]))
        ++first;
    while (last > first && IsBlank(s[last - 1]))
        --last;
    return s.substr(first, last - first);
}

std::string CollapseSpaces(const std::string& s)
{
    std::string result;
    result.reserve(s.size());
    for (char c : s) {
        // Only the space character collapses; tabs and other blanks pass through unchanged.
        if (c != ' ' || result.empty() || result.back() != ' ')
            result += c;
    }
    return result;
}

std::string BeforeFirst(const std::string& s, const std::string& sep)
{
    const size_t at = FindFirst(s, sep);
    return at == kNotFound ? s : s.substr(0, at);
}

std::string BeforeLast(const std::string& s, const std::string& sep)
{
    const size_t at = FindLast(s, sep);
    return at == kNotFound ? s : s.substr(0, at);
}

std::string AfterFirst(const std::string& s, const std::string& sep)
{
    const size_t at = FindFirst(s, sep);
    return at == kNotFound ? std::string() : s.substr(at + sep.size());
}

std::string AfterLast(const std::string& s, const std::string& sep)
{
    const size_t at = FindLast(s, sep);
    return at == kNotFound ? std::string() : s.substr(at + sep.size());
}

std::string Replace(const std::string& s, const std::string& oldText, const std::string& newText)
{
    std::string result;
    size_t from = 0;
    // The search resumes after the replaced occurrence, e.g. "aaa" with "aa" replaced by "b" gives
    // "ba".
    for (size_t at = FindFirst(s, oldText); at != kNotFound; at = FindFirst(s, oldText, from)) {
        result.append(s, from, at - from);
        result += newText;
        from = at + oldText.size();
    }
    result.append(s, from);
    return result;
}

std::string LowerCase(const std::string& s)
{
    return AnsiLowerCase(s);
}

std::string UpperCase(const std::string& s)
{
    return AnsiUpperCase(s);
}

bool Contains(const std::string& s, const std::string& sub)
{
    return FindFirst(s, sub) != kNotFound;
}

int PosFrom(const std::string& s, const std::string& sub, int from)
{
    // Turns the 1-based from into a 0-based offset; a from past the end makes find return npos, so
    // the result is 0.
    const size_t at = FindFirst(s, sub, from <= 1 ? 0 : static_cast<size_t>(from) - 1);
    return at == kNotFound ? 0 : static_cast<int>(at) + 1;
}

std::string RepeatText(const std::string& s, int n)
{
    std::string result;
    if (n <= 0)
        return result;
    result.reserve(s.size() * static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        result += s;
    return result;
}

int ToInt(const std::string& s)
{
    // from_chars takes a "-" but no "+", and no blanks.
    const char* first = s.data();
    const char* last = s.data() + s.size();
    // The "+" is skipped only when something other than "-" follows it, so "+-5" and a lone "+"
    // still fail and give 0.
    if (first != last && *first == '+' && last - first > 1 && first[1] != '-')
        ++first;
    int value = 0;
    const auto [end, error] = std::from_chars(first, last, value, 10);
    // An out-of-range value reports an error, and trailing text leaves end short of last; both
    // give 0.
    return (error == std::errc() && end == last) ? value : 0;
}

std::string IntText(long long n)
{
    return std::to_string(n);
}

std::string Join(const TStringList& list, const std::string& sep)
{
    std::string result;
    for (int i = 0; i < list.Count(); ++i) {
        if (i > 0)
            result += sep;
        result += list[i];
    }
    return result;
}

void Split(const std::string& s, TStringList& list, char ch)
{
    // The same pieces as SplitText, whose remainder is the final empty piece
    // exactly when s ends with ch; only an empty s differs.
    if (!s.empty())
        SplitText(s, list, std::string(1, ch));
}

void SplitText(const std::string& s, TStringList& list, const std::string& sep)
{
    size_t from = 0;
    for (size_t at = FindFirst(s, sep); at != kNotFound; at = FindFirst(s, sep, from)) {
        list.Add(s.substr(from, at - from));
        from = at + sep.size();
    }
    list.Add(s.substr(from));
}

void ParseList(const std::string& s, TStringList& list)
{
    list.Clear();
    std::string rest = s;
    while (true) {
        // Only a quoted item ends at its quote; an unquoted one keeps blanks before its ";", e.g.
        // "a ; b" gives "a " and "b".
        rest = Trim(rest);
        if (!rest.empty() && rest.front() == '"') {
            const size_t closing = rest.find('"', 1);
            // An unclosed quote makes the rest of the text the item and empties rest, so the loop
            // ends after it.
            list.Add(rest.substr(1, closing == kNotFound ? kNotFound : closing - 1));
            rest = closing == kNotFound ? std::string() : rest.substr(closing + 1);
        } else {
            list.Add(rest.substr(0, rest.find(';')));
        }
        // A trailing ";" leaves an empty rest for one more pass, so "a;" gives "a" and "", and an
        // empty s gives one empty item.
        const size_t semicolon = rest.find(';');
        if (semicolon == kNotFound)
            break;
        rest.erase(0, semicolon + 1);
    }
}

std::string FormatFixed(int digits, bool grouped, double x)
{
    if (std::isnan(x))
        return "NaN";
    if (std::isinf(x))
        return x < 0 ? "-INF" : "INF";
    const size_t decimals = Clamped(digits, kMostDecimals);
    // nearbyint rounds in the default mode: to nearest, ties to even.
    const double scaled = std::nearbyint(x * std::pow(10.0, static_cast<double>(decimals)));
    std::string text = ScaledDigits(scaled, x, decimals);
    // text holds at least decimals + 1 digits, so the whole part is never empty.
    std::string whole = text.substr(0, text.size() - decimals);
    if (grouped)
        whole = GroupedByThousands(whole);
    // The sign is taken from scaled, so -0.001 with 2 decimals rounds to -0.0 and prints "0.00".
    std::string result = scaled < 0 ? "-" : "";
    result += whole;
    if (decimals > 0)
        result.append(".").append(text, text.size() - decimals);
    return result;
}
