/*
 * Turns a projects file into a line-based text and back. Writing walks the Fields table in file
 * order for each design, turning strings from the file's code page into escaped, quoted UTF-8.
 * Reading splits the text into lines, tokenises each line with TTextReader and lets TTextParser
 * fill a TProjektyText. The reader holds a reference to the file's code page, so a codepage line
 * changes how every later quoted text is encoded into bytes. Parse errors name the source and the
 * line number.
 */
#include "ToolProjectsText.h"

#include "ToolFiles.h"

#include <charconv>
#include <cstdio>
#include <variant>
#include <vector>

namespace {

using TStringField = std::string TiProjekt::*;
using TByteField = uint8_t TiProjekt::*;
using TIntField = int32_t TiProjekt::*;
// Fields written specially: the authors' indices, the levels and the colours.
enum class TSpecial { Autorzy, Rzuty, Kolory };
using TFieldMember = std::variant<TStringField, TByteField, TIntField, TSpecial>;

// Pairs a text-form name with the member it reads and writes; the variant's alternative decides
// how the value is printed and parsed.
struct TField {
    const char* Name;
    TFieldMember Member;
};

// Every field of a design record, in file order.
const std::vector<TField>& Fields()
{
    // The writer emits every field in this order and the reader looks names up here, so a field
    // missing from this table is neither written nor accepted. The name Rzut maps to the whole
    // list of levels.
    static const std::vector<TField> fields = {
        {"Kod", &TiProjekt::Kod},
        {"Identyfikator", &TiProjekt::Identyfikator},
        {"Aktywny", &TiProjekt::Aktywny},
        {"Nazwa", &TiProjekt::Nazwa},
        {"Autorzy", TSpecial::Autorzy},
        {"Kondygnacje", &TiProjekt::Kondygnacje},
        {"Styl", &TiProjekt::Styl},
        {"Kolekcje", &TiProjekt::Kolekcje},
        {"Szeregowy", &TiProjekt::Szeregowy},
        {"Blizniak", &TiProjekt::Blizniak},
        {"PowUzytkowa", &TiProjekt::PowUzytkowa},
        {"PowNetto", &TiProjekt::PowNetto},
        {"PowZabudowy", &TiProjekt::PowZabudowy},
        {"PowGaraz", &TiProjekt::PowGaraz},
        {"PowPiwnica", &TiProjekt::PowPiwnica},
        {"PowStrych", &TiProjekt::PowStrych},
        {"Kubatura", &TiProjekt::Kubatura},
        {"Szerokosc", &TiProjekt::Szerokosc},
        {"Dlugosc", &TiProjekt::Dlugosc},
        {"Wysokosc", &TiProjekt::Wysokosc},
        {"DachKat", &TiProjekt::DachKat},
        {"Rezerwa1", &TiProjekt::Rezerwa1},
        {"DzialkaDlugosc", &TiProjekt::DzialkaDlugosc},
        {"DzialkaSzerokosc", &TiProjekt::DzialkaSzerokosc},
        {"Garaz", &TiProjekt::Garaz},
        {"Piwnica", &TiProjekt::Piwnica},
        {"Strych", &TiProjekt::Strych},
        {"Kominek", &TiProjekt::Kominek},
        {"Oranzeria", &TiProjekt::Oranzeria},
        {"Rozbudowa", &TiProjekt::Rozbudowa},
        {"Sypialnie", &TiProjekt::Sypialnie},
        {"Rezerwa2", &TiProjekt::Rezerwa2},
        {"Lazienki", &TiProjekt::Lazienki},
        {"Rezerwa3", &TiProjekt::Rezerwa3},
        {"Mieszkancy", &TiProjekt::Mieszkancy},
        {"Opis", &TiProjekt::Opis},
        {"Technologia", &TiProjekt::Technologia},
        {"Wykonczenie", &TiProjekt::Wykonczenie},
        {"Kosztorys", &TiProjekt::Kosztorys},
        {"Rzut", TSpecial::Rzuty},
        {"Aranzacja", &TiProjekt::Aranzacja},
        {"Kolory", TSpecial::Kolory},
    };
    return fields;
}

// --- Writing ---

std::string Quoted(const std::string& bytes, TCodePage codePage)
{
    // Each byte is escaped or converted on its own. Quote and backslash get a backslash, and CR,
    // LF and tab get their letter escapes. Control bytes, 0x7F and bytes the code page has no
    // character for become \xhh, and every other byte is converted to UTF-8. For example, a tab
    // byte gives \t and the byte 0x7F gives \x7f.
    std::string text = "\"";
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        char32_t codePoint = 0;
        if (c == '"' || c == '\\')
            text += std::string("\\") + c;
        else if (c == '\r')
            text += "\\r";
        else if (c == '\n')
            text += "\\n";
        else if (c == '\t')
            text += "\\t";
        else if (byte < 0x20 || byte == 0x7F || !CharToUnicode(codePage, byte, codePoint)) {
            // The buffer holds five chars: backslash, x, two hex digits and the terminator.
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02x", byte);
            text += escape;
        } else
            text += CodePageToUtf8(std::string_view(&c, 1), codePage);
    }
    return text + "\"";
}

std::string Hex32(int32_t value)
{
    char text[10];
    // The value is printed as unsigned, so -1 gives $FFFFFFFF, which Number reads back as -1.
    std::snprintf(text, sizeof text, "$%08X", static_cast<uint32_t>(value));
    return text;
}

void WriteLevel(std::string& text, const TiProjektRzut& level, TCodePage codePage)
{
    text += "  Rzut " + Quoted(level.Nazwa, codePage) + "\n";
    const size_t rooms = level.Numery.size();
    // When the three lists have equal lengths, each index i gives one room line with the i-th
    // Numery, Pomieszczenia and Powierzchnie. Otherwise each list goes on its own line, so unequal
    // lengths survive the round trip.
    if (level.Pomieszczenia.size() == rooms && level.Powierzchnie.size() == rooms) {
        for (size_t i = 0; i < rooms; ++i)
            text += "    room " + Quoted(level.Numery[i], codePage) + " " + Quoted(level.Pomieszczenia[i], codePage) +
                    " " + Quoted(level.Powierzchnie[i], codePage) + "\n";
        return;
    }
    // Lists of different lengths are kept as they are.
    const auto list = [&](const char* name, const std::vector<std::string>& items) {
        text += "    ";
        text += name;
        for (const std::string& item : items) {
            text += ' ';
            text += Quoted(item, codePage);
        }
        text += "\n";
    };
    list("Numery", level.Numery);
    list("Pomieszczenia", level.Pomieszczenia);
    list("Powierzchnie", level.Powierzchnie);
}

void WriteDesignText(std::string& text, const TiProjekt& p, TCodePage codePage)
{
    // A blank line, then "design"; the block closes with "end", which the parser needs before the
    // next design.
    text += "\ndesign\n";
    for (const TField& field : Fields()) {
        // Special fields write their own lines; Rzuty writes none when the design has no levels.
        if (std::holds_alternative<TSpecial>(field.Member)) {
            switch (std::get<TSpecial>(field.Member)) {
            case TSpecial::Autorzy:
                text += "  Autorzy";
                for (const int32_t author : p.Autorzy) {
                    text += ' ';
                    text += std::to_string(author);
                }
                text += "\n";
                break;
            case TSpecial::Rzuty:
                for (const TiProjektRzut& level : p.Rzuty)
                    WriteLevel(text, level, codePage);
                break;
            case TSpecial::Kolory:
                text += "  Kolory";
                for (const int32_t colour : p.Kolory) {
                    text += ' ';
                    text += Hex32(colour);
                }
                text += "\n";
                break;
            }
            continue;
        }
        text += "  ";
        text += field.Name;
        text += " ";
        // Byte fields print as numbers, not characters, because uint8_t is promoted to int by
        // to_string.
        if (const auto* s = std::get_if<TStringField>(&field.Member))
            text += Quoted(p.**s, codePage);
        else if (const auto* b = std::get_if<TByteField>(&field.Member))
            text += std::to_string(p.**b);
        else
            text += std::to_string(p.*std::get<TIntField>(field.Member));
        text += "\n";
    }
    text += "end\n";
}

// --- Reading ---

struct TToken {
    std::string Text;
    bool Quoted = false;
};

// Tokenises lines and converts tokens to numbers or code-page bytes. SetLine must be called before
// each line so that Fail messages carry the right line number.
class TTextReader {
public:
    TTextReader(const std::string& where, TCodePage& codePage) : where_(where), codePage_(codePage) {}

    void SetLine(int line) { line_ = line; }

    [[noreturn]] void Fail(const std::string& what) const
    {
        throw EToolError(where_ + ":" + std::to_string(line_) + ": " + what);
    }

    // The words of a line; quoted words are unescaped into code-page bytes.
    std::vector<TToken> Tokens(const std::string& line) const
    {
        // Spaces, tabs and CR separate words, which also lets CRLF text parse. A quote starts a
        // quoted token that runs to its closing quote, even when another word follows without a
        // space.
        std::vector<TToken> tokens;
        size_t at = 0;
        while (true) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t' || line[at] == '\r'))
                ++at;
            if (at >= line.size())
                break;
            if (line[at] == '"') {
                tokens.push_back({QuotedBytes(line, at), true});
                continue;
            }
            const size_t start = at;
            while (at < line.size() && line[at] != ' ' && line[at] != '\t' && line[at] != '\r')
                ++at;
            tokens.push_back({line.substr(start, at - start), false});
        }
        return tokens;
    }

    int64_t Number(const TToken& token, int64_t low, int64_t high) const
    {
        const std::string& t = token.Text;
        int64_t value = 0;
        std::from_chars_result result{};
        // A leading $ means hex and anything else means decimal. A quoted token never parses as a
        // number, and the whole token must be consumed, so "12x" is refused.
        if (!token.Quoted && t.size() > 1 && t[0] == '$')
            result = std::from_chars(t.data() + 1, t.data() + t.size(), value, 16);
        else if (!token.Quoted)
            result = std::from_chars(t.data(), t.data() + t.size(), value, 10);
        const bool whole = !token.Quoted && !t.empty() && result.ec == std::errc() && result.ptr == t.data() + t.size();
        if (!whole)
            Fail("\"" + t + "\" is not a number");
        // Hex values that fit in 32 bits but exceed high wrap to negative, matching Hex32. For an
        // int32 field, $FF000000 (4278190080) becomes -16777216. For a byte field, $FFFFFFFF wraps
        // to -1, which is then out of range.
        if (t[0] == '$' && value <= 0xFFFFFFFFLL && value > high)
            value -= 0x100000000LL;
        if (value < low || value > high)
            Fail(t + " is out of range (" + std::to_string(low) + ".." + std::to_string(high) + ")");
        return value;
    }

    std::string String(const TToken& token) const
    {
        if (!token.Quoted)
            Fail("a quoted text was expected, not " + token.Text);
        return token.Text;
    }

private:
    std::string QuotedBytes(const std::string& line, size_t& at) const
    {
        // Plain characters collect in utf8 and are run through Encoded just before each escape and
        // at the closing quote. Escaped bytes are therefore taken as they are and never pass
        // through the code page: "a\x80" gives Encoded("a") followed by the byte 0x80.
        std::string utf8;
        std::string bytes;
        const auto flush = [&] {
            if (utf8.empty())
                return;
            bytes += Encoded(utf8);
            utf8.clear();
        };
        for (++at; at < line.size(); ++at) {
            const char c = line[at];
            if (c == '"') {
                // This leaves at one past the closing quote, so Tokens continues from there.
                ++at;
                flush();
                return bytes;
            }
            if (c != '\\') {
                utf8 += c;
                continue;
            }
            // A backslash as the last character falls out of the loop and reports the missing
            // closing quote.
            if (++at >= line.size())
                break;
            flush();
            switch (line[at]) {
            case '"': bytes += '"'; break;
            case '\\': bytes += '\\'; break;
            case 'r': bytes += '\r'; break;
            case 'n': bytes += '\n'; break;
            case 't': bytes += '\t'; break;
            case 'x': {
                int value = 0;
                // Exactly two hex digits must follow the x, because from_chars has to stop at at +
                // 3; "\x4" and "\x4g" both fail.
                const auto result = std::from_chars(line.data() + at + 1, line.data() + std::min(at + 3, line.size()), value, 16);
                if (result.ec != std::errc() || result.ptr != line.data() + at + 3)
                    Fail("\\x needs two hex digits");
                bytes += static_cast<char>(value);
                at += 2;
                break;
            }
            default:
                Fail(std::string("unknown escape \\") + line[at]);
            }
        }
        Fail("a text without its closing quote");
    }

    // UTF-8 text in the file's code page; every character must have a byte.
    std::string Encoded(const std::string& utf8) const
    {
        // A character the code page lacks, or bytes that are not valid UTF-8, do not survive the
        // round trip and are refused.
        const std::string bytes = CodePageFromUtf8(utf8, codePage_);
        if (CodePageToUtf8(bytes, codePage_) != utf8)
            Fail("\"" + utf8 + "\" has a character that code page " + std::to_string(CodePageNumber(codePage_)) +
                 " cannot hold (or is not UTF-8)");
        return bytes;
    }

    std::string where_;
    TCodePage& codePage_;
    int line_ = 0;
};

const TField* FieldNamed(const std::string& name)
{
    // A linear search over the table; an unknown name gives nullptr.
    for (const TField& field : Fields()) {
        if (name == field.Name)
            return &field;
    }
    return nullptr;
}

// Receives the text one line at a time and builds the file from it. Outside a design, only
// codepage, author, design and trailing lines are allowed; inside one, field and level lines are
// allowed until end. design_ points at the design being filled, and it stays valid as more designs
// are added because each design lives in its own unique_ptr.
class TTextParser {
public:
    TTextParser(const std::string& where, TProjektyText& file, bool codePageFixed)
        : file_(file), in_(where, file.CodePage), codePageFixed_(codePageFixed)
    {
    }

    void Line(int number, const std::string& line)
    {
        in_.SetLine(number);
        const std::vector<TToken> tokens = in_.Tokens(line);
        // Blank lines and lines whose first word starts with # are skipped. An unquoted token is
        // never empty, so Text[0] always exists.
        if (tokens.empty() || (!tokens[0].Quoted && tokens[0].Text[0] == '#'))
            return;
        if (tokens[0].Quoted)
            in_.Fail("a line starts with a name, not a text");
        const std::string& word = tokens[0].Text;
        if (design_)
            DesignLine(word, tokens);
        else
            FileLine(word, tokens);
    }

    void Finish()
    {
        // A design still open at the end of the text is an error.
        if (design_)
            in_.Fail("the last design has no \"end\"");
    }

private:
    void FileLine(const std::string& word, const std::vector<TToken>& tokens)
    {
        if (word == "design") {
            Count(tokens, 1);
            // Trailing bytes must stay last, because ToBinary appends them after all designs.
            if (!file_.Trailing.empty())
                in_.Fail("a design after \"trailing\"");
            file_.Projekty.Projekty.push_back(std::make_unique<TiProjekt>());
            design_ = file_.Projekty.Projekty.back().get();
        } else if (word == "author") {
            Count(tokens, 2);
            if (!file_.Projekty.Projekty.empty())
                in_.Fail("authors come before the designs");
            file_.Projekty.Autorzy.push_back(in_.String(tokens[1]));
        } else if (word == "codepage") {
            Count(tokens, 2);
            TCodePage named = file_.CodePage;
            // The number is read within 0..9999 only to parse it, and anything but 1250, 1251 or
            // 1257 fails. When the caller has fixed the code page, the line is still checked but
            // changes nothing.
            if (!CodePageOfNumber(static_cast<int>(in_.Number(tokens[1], 0, 9999)), named))
                in_.Fail("code page 1250, 1251 or 1257");
            if (!codePageFixed_)
                file_.CodePage = named;
        } else if (word == "trailing") {
            Count(tokens, 2);
            // Several trailing lines are concatenated in order.
            file_.Trailing += HexBytes(tokens[1].Text);
        } else
            in_.Fail("\"" + word + "\" is not author, design, codepage or trailing");
    }

    void DesignLine(const std::string& word, const std::vector<TToken>& tokens)
    {
        TiProjekt& p = *design_;
        if (word == "end") {
            Count(tokens, 1);
            design_ = nullptr;
            return;
        }
        // These words fill the most recent Rzut, not a field from the Fields table.
        if (word == "room" || word == "Numery" || word == "Pomieszczenia" || word == "Powierzchnie") {
            LevelLine(word, tokens);
            return;
        }
        const TField* field = FieldNamed(word);
        if (!field)
            in_.Fail("\"" + word + "\" is not a field of a design");
        if (const auto* s = std::get_if<TStringField>(&field->Member)) {
            Count(tokens, 2);
            p.**s = in_.String(tokens[1]);
        } else if (const auto* b = std::get_if<TByteField>(&field->Member)) {
            Count(tokens, 2);
            p.**b = static_cast<uint8_t>(in_.Number(tokens[1], 0, 255));
        } else if (const auto* n = std::get_if<TIntField>(&field->Member)) {
            Count(tokens, 2);
            p.**n = Int32(tokens[1]);
        } else if (std::get<TSpecial>(field->Member) == TSpecial::Autorzy) {
            // An Autorzy line replaces any earlier list, and it may have no values.
            p.Autorzy.clear();
            for (size_t i = 1; i < tokens.size(); ++i)
                p.Autorzy.push_back(Int32(tokens[i]));
        } else if (std::get<TSpecial>(field->Member) == TSpecial::Kolory) {
            // Exactly cKoloryCount values are required, one for each slot of Kolory.
            Count(tokens, 1 + cKoloryCount);
            for (int i = 0; i < cKoloryCount; ++i)
                p.Kolory[static_cast<size_t>(i)] = Int32(tokens[static_cast<size_t>(i) + 1]);
        } else {
            Count(tokens, 2);
            // Each Rzut line starts a new level, and the room and list lines after it fill that
            // level.
            p.Rzuty.push_back({});
            p.Rzuty.back().Nazwa = in_.String(tokens[1]);
        }
    }

    void LevelLine(const std::string& word, const std::vector<TToken>& tokens)
    {
        if (design_->Rzuty.empty())
            in_.Fail("\"" + word + "\" before its level (Rzut)");
        TiProjektRzut& level = design_->Rzuty.back();
        // A room line appends one entry to each of the three lists, while a list line replaces its
        // list entirely. A list line after room lines in the same level therefore discards what
        // those room lines added to that list.
        if (word == "room") {
            Count(tokens, 4);
            level.Numery.push_back(in_.String(tokens[1]));
            level.Pomieszczenia.push_back(in_.String(tokens[2]));
            level.Powierzchnie.push_back(in_.String(tokens[3]));
            return;
        }
        std::vector<std::string>& list =
            word == "Numery" ? level.Numery : word == "Pomieszczenia" ? level.Pomieszczenia : level.Powierzchnie;
        list.clear();
        for (size_t i = 1; i < tokens.size(); ++i)
            list.push_back(in_.String(tokens[i]));
    }

    int32_t Int32(const TToken& token) const
    {
        return static_cast<int32_t>(in_.Number(token, INT32_MIN, INT32_MAX));
    }

    void Count(const std::vector<TToken>& tokens, size_t count) const
    {
        // The message counts the values after the first word, so Count(tokens, 4) reports 3
        // values.
        if (tokens.size() != count)
            in_.Fail("\"" + tokens[0].Text + "\" takes " + std::to_string(count - 1) + " value(s)");
    }

    std::string HexBytes(const std::string& hex) const
    {
        // Each byte needs two hex digits, so "abc" fails, while "0aff" gives the bytes 0x0A and
        // 0xFF.
        if (hex.size() % 2)
            in_.Fail("trailing bytes need two hex digits each");
        std::string bytes;
        for (size_t i = 0; i < hex.size(); i += 2) {
            int value = 0;
            const auto result = std::from_chars(hex.data() + i, hex.data() + i + 2, value, 16);
            if (result.ec != std::errc() || result.ptr != hex.data() + i + 2)
                in_.Fail("\"" + hex + "\" is not hex");
            bytes += static_cast<char>(value);
        }
        return bytes;
    }

    TProjektyText& file_;
    TTextReader in_;
    TiProjekt* design_ = nullptr;
    bool codePageFixed_;
};

} // namespace

// Only these three numbers map to a code page; for any other number, codePage is left unchanged
// and false is returned.
bool CodePageOfNumber(int number, TCodePage& codePage)
{
    switch (number) {
    case 1250: codePage = TCodePage::cp1250; return true;
    case 1251: codePage = TCodePage::cp1251; return true;
    case 1257: codePage = TCodePage::cp1257; return true;
    default: return false;
    }
}

int CodePageNumber(TCodePage codePage)
{
    switch (codePage) {
    case TCodePage::cp1251: return 1251;
    case TCodePage::cp1257: return 1257;
    // Every code page other than 1251 and 1257 is written as 1250.
    default: return 1250;
    }
}

std::string ProjektyToText(const TProjektyText& file)
{
    std::string text = "# Hearth projects file, text form (hearth-tool projects tobinary makes the file)\n";
    // The codepage line comes before any quoted text, so the reader knows how to encode everything
    // that follows.
    text += "codepage " + std::to_string(CodePageNumber(file.CodePage)) + "\n";
    if (!file.Projekty.Autorzy.empty())
        text += "\n";
    for (const std::string& author : file.Projekty.Autorzy)
        text += "author " + Quoted(author, file.CodePage) + "\n";
    for (const auto& design : file.Projekty.Projekty)
        WriteDesignText(text, *design, file.CodePage);
    if (!file.Trailing.empty()) {
        text += "\ntrailing ";
        for (const char c : file.Trailing) {
            char hex[3];
            // Trailing bytes are written as lower-case hex pairs, all on one line.
            std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(c));
            text += hex;
        }
        text += "\n";
    }
    return text;
}

TProjektyText ProjektyFromText(const std::string& text, const std::string& where, const TCodePage* codePage)
{
    TProjektyText file;
    // A code page passed in by the caller takes precedence over the text's own codepage line;
    // without one, the text's codepage line decides.
    if (codePage)
        file.CodePage = *codePage;
    TTextParser parser(where, file, codePage != nullptr);
    size_t start = 0;
    int number = 1;
    while (start < text.size()) {
        // Lines are split at LF and numbered from 1. A last line without LF is still parsed, and a
        // final LF adds no empty line.
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        parser.Line(number++, text.substr(start, end - start));
        start = end + 1;
    }
    // This reports a design that was left without its end line.
    parser.Finish();
    return file;
}
