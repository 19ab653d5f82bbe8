/*
 * Splits text into tokens one at a time. The constructor reads the first token, and each Next
 * skips blanks and line breaks, then picks a reader by the first character; that reader fills
 * current_ and moves position_ past the token. Current always holds the token under consideration,
 * with the line it starts on, and is tkEnd once the text runs out. ReadBinaryBlock steps outside
 * the token rules to read hex digits right after a "{" token, then resumes with Next. Every error
 * throws EStreamFormatError naming the stream and a line.
 */
#include "stream/TextLexer.h"

#include "core/CodePages.h"

#include <algorithm>

namespace {

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c)
{
    return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

uint32_t HexValue(char c)
{
    // Only for characters that passed IsDigit or IsHexDigit; OR-ing 0x20 lowers A–F, so 'B'
    // becomes 'b' and gives 11, while '7' gives 7.
    return IsDigit(c) ? static_cast<uint32_t>(c - '0') : static_cast<uint32_t>((c | 0x20) - 'a' + 10);
}

// Character codes above any kind's range saturate here instead of wrapping.
constexpr uint32_t cCodeClamp = 0x7FFFFFFF;

// For messages: a printable ASCII character is shown quoted, any other byte as "#" and its code,
// so a tab reads "#9".
std::string CharacterText(char c)
{
    const auto code = static_cast<unsigned char>(c);
    if (code >= 32 && code < 127)
        return std::string{'\'', c, '\''};
    std::string text = "#";
    return text + std::to_string(code);
}

} // namespace

bool IsIdentifierStart(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
}

bool IsIdentifierChar(char c)
{
    return IsIdentifierStart(c) || IsDigit(c);
}

bool IsObjectKeyword(const std::string& word)
{
    return SameTextAscii(word, "object") || SameTextAscii(word, "inherited") || SameTextAscii(word, "inline");
}

bool IsKeyword(const std::string& word)
{
    return IsObjectKeyword(word) || SameTextAscii(word, "end");
}

bool IsValueWord(const std::string& word)
{
    return SameTextAscii(word, "True") || SameTextAscii(word, "False") || SameTextAscii(word, "nil") ||
           SameTextAscii(word, "Null");
}

bool TTextToken::IsWord(std::string_view word) const
{
    return Kind == TTokenKind::tkIdent && SameTextAscii(Text, std::string(word));
}

TTextLexer::TTextLexer(std::string_view text, const std::string& streamName, int64_t firstLine)
    : text_(text), streamName_(streamName), line_(firstLine)
{
    Next();
}

// Takes the line explicitly so that callers can report a line other than the current one.
void TTextLexer::Fail(int64_t line, const std::string& text) const
{
    throw EStreamFormatError(streamName_, TStreamPlace::Line(line), text);
}

char TTextLexer::Peek(size_t ahead) const
{
    // Past the end Peek gives '\0', which no digit, identifier, hex or quote test accepts, so the
    // scanning loops stop there.
    return position_ + ahead < text_.size() ? text_[position_ + ahead] : '\0';
}

void TTextLexer::SkipSpace()
{
    while (!AtEnd()) {
        const char c = text_[position_];
        // A CR directly before LF is passed without counting, so CR LF adds one line, as do a lone
        // LF and a lone CR.
        if (c == '\n' || (c == '\r' && Peek(1) != '\n'))
            ++line_;
        else if (c != ' ' && c != '\t' && c != '\r')
            return;
        ++position_;
    }
}

void TTextLexer::Next()
{
    SkipSpace();
    // A fresh token keeps Suffix, Units and StringKind of the last token from carrying over; Line
    // is taken after the blanks, so it is the token's own line.
    current_ = TTextToken();
    current_.Line = line_;
    if (AtEnd())
        return;
    const char c = Peek();
    // A sign opens a number only when a digit, "$" or a letter (for Inf and NaN) follows at once;
    // in "'a' + 'b'" the "+" stays the symbol that joins strings.
    const bool signedNumber = (c == '-' || c == '+') && (IsDigit(Peek(1)) || Peek(1) == '$' || IsIdentifierStart(Peek(1)));
    if (IsDigit(c) || c == '$' || signedNumber)
        ReadNumber();
    else if (IsIdentifierStart(c))
        ReadIdentifier();
    else if (c == '\'' || c == '#')
        ReadStringPieces();
    else if (std::string_view("=:,[](){}<>+.").find(c) != std::string_view::npos) {
        current_.Kind = TTokenKind::tkSymbol;
        current_.Text = std::string(1, c);
        ++position_;
    } else {
        Fail(line_, "unexpected character " + CharacterText(c));
    }
}

void TTextLexer::ReadIdentifier()
{
    const size_t start = position_;
    for (;;) {
        while (IsIdentifierChar(Peek()))
            ++position_;
        // A dot joins the next part only when a letter or "_" follows it, so
        // "Effect.Bitmap.FileName" is one token, while in "Items. " the dot is left as a symbol.
        if (Peek() != '.' || !IsIdentifierStart(Peek(1)))
            break;
        ++position_;
    }
    current_.Kind = TTokenKind::tkIdent;
    current_.Text = std::string(text_.substr(start, position_ - start));
    // W'…' and U'…' are wide and UTF-8 strings.
    const char next = Peek();
    // Only an identifier of exactly W or U directly followed by a quote or "#" becomes a string;
    // ReadStringPieces makes the token tkString, then its kind is set.
    if ((next == '\'' || next == '#') && (current_.IsWord("W") || current_.IsWord("U"))) {
        const TStringKind kind = current_.IsWord("W") ? TStringKind::skWide : TStringKind::skUtf8;
        ReadStringPieces();
        current_.StringKind = kind;
    }
}

// [+|-]digits[.digits][(E|e)[+|-]digits][s|c|d], [+|-]$hex, and the
// specials +Inf, -Inf, +NaN, -NaN with an optional suffix.
void TTextLexer::ReadNumber()
{
    const size_t start = position_;
    if (Peek() == '-' || Peek() == '+')
        ++position_;
    current_.Kind = TTokenKind::tkInteger;
    if (Peek() == '$') {
        ++position_;
        while (IsHexDigit(Peek()))
            ++position_;
    } else if (IsIdentifierStart(Peek())) {
        // "Inf" or "NaN", maybe with a suffix; the reader checks the word.
        while (IsIdentifierChar(Peek()))
            ++position_;
        current_.Kind = TTokenKind::tkFloat;
        // The token is always signed here, as an unsigned word starts an identifier; a sign and
        // three letters make 4 characters, so only a longer word can end in a suffix: "+NaNd"
        // gives Text "+NaN" and suffix 'd'.
        const char last = static_cast<char>(text_[position_ - 1] | 0x20);
        if (position_ - start > 4 && (last == 's' || last == 'c' || last == 'd'))
            current_.Suffix = last;
    } else {
        while (IsDigit(Peek()))
            ++position_;
        if (Peek() == '.' && IsDigit(Peek(1))) {
            current_.Kind = TTokenKind::tkFloat;
            for (++position_; IsDigit(Peek());)
                ++position_;
        }
        // An exponent needs a digit after the "e" or after its sign: "2e+5" skips "e+" and reads
        // 5, while "2e+x" leaves the "e" and fails below.
        const bool exponentSign = (Peek(1) == '+' || Peek(1) == '-') && IsDigit(Peek(2));
        if ((Peek() == 'e' || Peek() == 'E') && (IsDigit(Peek(1)) || exponentSign)) {
            current_.Kind = TTokenKind::tkFloat;
            position_ += exponentSign ? 2 : 1;
            while (IsDigit(Peek()))
                ++position_;
        }
        // A suffix turns even a plain integer into a float ("10d" is a date with Text "10"), but
        // only when no identifier character follows, so "10dx" fails below.
        const char suffix = static_cast<char>(Peek() | 0x20);
        if ((suffix == 's' || suffix == 'c' || suffix == 'd') && !IsIdentifierChar(Peek(1))) {
            current_.Kind = TTokenKind::tkFloat;
            current_.Suffix = suffix;
            ++position_;
        }
    }
    current_.Text = std::string(text_.substr(start, position_ - start - (current_.Suffix != 0 ? 1 : 0)));
    // A number must not run straight into a letter, digit, "." or "$": "12abc", "1.2.3", "1." and
    // "$1G" all fail here.
    if (IsIdentifierChar(Peek()) || Peek() == '.' || Peek() == '$')
        Fail(line_, "invalid number");
}

// Quoted runs and #codes written next to each other form one string.
void TTextLexer::ReadStringPieces()
{
    current_.Kind = TTokenKind::tkString;
    for (;;) {
        // Pieces must touch: 'ab'#13#10'cd' is one token of six codes, while a blank between
        // pieces ends the token.
        if (Peek() == '#') {
            ++position_;
            current_.Units.push_back(ReadCharacterCode());
        } else if (Peek() == '\'') {
            for (++position_;; ++position_) {
                if (AtEnd() || Peek() == '\r' || Peek() == '\n')
                    Fail(line_, "unterminated string");
                // A doubled quote stands for one quote: the first is skipped and the second
                // stored.
                if (Peek() == '\'') {
                    if (Peek(1) != '\'')
                        break;
                    ++position_;
                }
                // Quoted characters are stored as single bytes, so a multi-byte UTF-8 character
                // gives one code per byte.
                current_.Units.push_back(static_cast<unsigned char>(Peek()));
            }
            ++position_;
        } else {
            return;
        }
    }
}

uint32_t TTextLexer::ReadCharacterCode()
{
    const bool hex = Peek() == '$';
    if (hex)
        ++position_;
    const size_t start = position_;
    uint64_t code = 0;
    while (hex ? IsHexDigit(Peek()) : IsDigit(Peek())) {
        // Saturating keeps a huge code from wrapping to a small one, so the reader's range check
        // still rejects it.
        code = std::min<uint64_t>(code * (hex ? 16 : 10) + HexValue(Peek()), cCodeClamp);
        ++position_;
    }
    if (position_ == start)
        Fail(line_, "character code expected after '#'");
    return static_cast<uint32_t>(code);
}

std::string TTextLexer::ReadBinaryBlock()
{
    std::string bytes;
    for (;;) {
        SkipSpace();
        // The "{" token has just been consumed, so position_ sits right after it; blanks and line
        // breaks may separate bytes, but each byte needs two adjacent digits: "{0A FF}" gives two
        // bytes, "{0 A}" fails, "{}" gives none.
        if (Peek() == '}')
            break;
        if (!IsHexDigit(Peek()) || !IsHexDigit(Peek(1)))
            Fail(line_, AtEnd() ? "'}' expected" : "hexadecimal digits expected");
        bytes += static_cast<char>(HexValue(Peek()) * 16 + HexValue(Peek(1)));
        position_ += 2;
    }
    // Steps over "}" and loads the following token, so Current is past the block on return.
    ++position_;
    Next();
    return bytes;
}
