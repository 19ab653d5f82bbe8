#pragma once
// The runtime's string helpers: cutting, searching, replacing, splitting and
// joining byte strings in the program's code page, and number texts.
//
// Positions are 1-based unless a function says otherwise. Searches are
// case-sensitive; an empty text to look for never occurs (so Contains(s, "")
// is false and BeforeFirst(s, "") is all of s).

#include "core/StringLists.h"

#include <string>

// A string list whose unsorted lookup ignores the case of ASCII letters only,
// which is how the names of an archive's directory are matched.
class TiStrings : public TStringList {
public:
    using TStringList::TStringList;

    // Unsorted: the first line equal to s ignoring ASCII letter case.
    // Sorted: the list's own binary search. -1 when not found.
    int IndexOf(const std::string& s) const override;
};

// The first / last n characters (all of s when it is shorter; none for n <= 0).
std::string Left(const std::string& s, int n);
std::string Right(const std::string& s, int n);
// count characters from the 0-based start (a negative start counts as 0);
// a negative count means to the end.
std::string Mid(const std::string& s, int start, int count = -1);
// Removes leading and trailing characters with codes 0 to 32.
std::string Trim(const std::string& s);
// Replaces every run of spaces by one space.
std::string CollapseSpaces(const std::string& s);

// The text before the first / last occurrence of sep; all of s without one.
std::string BeforeFirst(const std::string& s, const std::string& sep);
std::string BeforeLast(const std::string& s, const std::string& sep);
// The text after the first / last occurrence of sep; empty without one.
std::string AfterFirst(const std::string& s, const std::string& sep);
std::string AfterLast(const std::string& s, const std::string& sep);

// Replaces every occurrence of oldText from left to right, continuing after
// each inserted text (which is never searched again).
std::string Replace(const std::string& s, const std::string& oldText, const std::string& newText);

// Locale-aware case mapping of the whole string (the active code page).
std::string LowerCase(const std::string& s);
std::string UpperCase(const std::string& s);

bool Contains(const std::string& s, const std::string& sub);
// The position of the first occurrence of sub at or after position from
// (1-based; below 1 counts as 1), 0 when there is none.
int PosFrom(const std::string& s, const std::string& sub, int from);
// s written n times (empty for n <= 0).
std::string RepeatText(const std::string& s, int n);

// The value of a decimal whole number with an optional "+" or "-" sign and
// nothing else around it; 0 for any other text and for a value outside the
// 32-bit range.
int ToInt(const std::string& s);
std::string IntText(long long n);

// The lines joined with sep between them; nothing is escaped.
std::string Join(const TStringList& list, const std::string& sep);
// Appends the pieces between occurrences of ch, empty pieces included; a
// final empty piece only when s ends with ch; nothing for an empty s.
void Split(const std::string& s, TStringList& list, char ch);
// Appends the pieces between occurrences of sep plus the remainder after the
// last one, which is always added (even when empty, even for an empty s).
// An empty sep splits nothing: s is added whole.
void SplitText(const std::string& s, TStringList& list, const std::string& sep);
// Replaces the list's lines with the items of a ";"-separated list. Each item
// is trimmed at its start; an item starting with a double quote runs to the
// next double quote (so it may hold ";"), and what follows its closing quote
// up to the next ";" is dropped.
void ParseList(const std::string& s, TStringList& list);

// x with digits decimals: x × 10^digits rounded to the nearest whole number
// (ties to even), with "." before the last digits digits and at least one
// digit before it ("0.05"); no "." when digits is 0 or less, and at most 30
// decimals. With grouped, the
// whole part is split into groups of three digits by " " ("1 234 567.00").
// A negative value gets a leading "-" unless it rounds to 0. Not-a-number
// and infinite values give "NaN", "INF" and "-INF".
std::string FormatFixed(int digits, bool grouped, double x);
