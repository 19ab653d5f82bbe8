#pragma once
// The tokens of the text form: identifiers (dotted ones as one token),
// integers, floats, strings and punctuation. Line breaks are white space
// (CR LF, LF and a lone CR each end a line); every token knows its line.

#include "stream/StreamErrors.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

enum class TTokenKind { tkEnd, tkIdent, tkInteger, tkFloat, tkString, tkSymbol };

// Strings are plain ('…'), wide (W'…') or UTF-8 (U'…').
enum class TStringKind { skPlain, skWide, skUtf8 };

struct TTextToken {
    TTokenKind Kind = TTokenKind::tkEnd;
    int64_t Line = 1;
    // Identifier or number as written (a float without its suffix); the
    // character of a symbol.
    std::string Text;
    // Float suffix: 's' single, 'c' currency, 'd' date, or 0 for extended.
    char Suffix = 0;
    TStringKind StringKind = TStringKind::skPlain;
    // String characters as codes, not yet checked against the kind's range.
    std::vector<uint32_t> Units;

    bool IsSymbol(char c) const { return Kind == TTokenKind::tkSymbol && Text[0] == c; }
    // An identifier equal to the word, ignoring case.
    bool IsWord(std::string_view word) const;
};

class TTextLexer {
public:
    TTextLexer(std::string_view text, const std::string& streamName, int64_t firstLine);

    const TTextToken& Current() const { return current_; }
    void Next();
    // With the current token "{": reads the hexadecimal digits up to "}"
    // as bytes and moves on to the token after "}".
    std::string ReadBinaryBlock();

    [[noreturn]] void Fail(int64_t line, const std::string& text) const;

private:
    bool AtEnd() const { return position_ >= text_.size(); }
    char Peek(size_t ahead = 0) const;
    void SkipSpace();
    void ReadIdentifier();
    void ReadNumber();
    void ReadStringPieces();
    uint32_t ReadCharacterCode();

    std::string_view text_;
    const std::string& streamName_;
    size_t position_ = 0;
    int64_t line_;
    TTextToken current_;
};

bool IsIdentifierStart(char c);
bool IsIdentifierChar(char c);

// The words that start an object: object, inherited, inline (any case).
bool IsObjectKeyword(const std::string& word);
// Those and end: words that end a list of properties, so they are never
// property names or identifier values.
bool IsKeyword(const std::string& word);
// True, False, nil and Null: words that are values of their own.
bool IsValueWord(const std::string& word);
