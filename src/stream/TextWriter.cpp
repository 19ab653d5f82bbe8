/*
 * Turns a TStreamObject tree into the indented text form. WriteObjectText makes one TTextWriter,
 * whose WriteObject writes the header, then the properties through WriteValue, then each child
 * recursively, then the closing "end". WriteValue picks a writer by the value's tag: string, list,
 * collection, binary, identifier or set. All output accumulates in text_, and NewLine opens each
 * line with two spaces per level. A name the text cannot express stops the writing through Fail
 * with EStreamFormatError.
 */
#include "stream/TextWriter.h"

#include "stream/FloatText.h"
#include "stream/TextLexer.h"

namespace {

// Worked example: 130 printable units become pieces of 64, 64 and 2 units.
constexpr size_t cPieceLength = 64;
// Gives 64 hex digits on each full line of a binary value.
constexpr size_t cBinaryLineLength = 32;

// True when the first character may start an identifier and every character may continue one. An
// empty name is false. The first character is tested by both rules.
bool IsIdentifier(const std::string& name)
{
    if (name.empty() || !IsIdentifierStart(name[0]))
        return false;
    for (char c : name)
        if (!IsIdentifierChar(c))
            return false;
    return true;
}

// Splits at each dot and requires every part to be an identifier. "Font.Style" passes, but "Font."
// and ".Style" fail on their empty part. For the last part dot is npos, and npos - start still
// reaches the end of the string.
bool IsDottedIdentifier(const std::string& name)
{
    size_t start = 0;
    for (;;) {
        const size_t dot = name.find('.', start);
        if (!IsIdentifier(name.substr(start, dot - start)))
            return false;
        if (dot == std::string::npos)
            return true;
        start = dot + 1;
    }
}

// Widens each byte through unsigned char to a unit from 0 to 255, so the byte 233 becomes unit 233
// and is written as #233, not as a negative code.
std::u32string ByteUnits(const std::string& bytes)
{
    std::u32string units;
    for (char c : bytes)
        units += static_cast<char32_t>(static_cast<unsigned char>(c));
    return units;
}

// One piece of a string: quoted runs of printable ASCII and #codes.
std::string PieceText(const std::u32string& units, size_t start, size_t end)
{
    std::string text;
    bool quoted = false;
    for (size_t i = start; i < end; ++i) {
        const char32_t unit = units[i];
        const bool printable = unit >= 32 && unit < 127;
        // A quote opens or closes whenever printability changes, so "it's" followed by a line feed
        // gives 'it''s'#10.
        if (printable != quoted) {
            text += '\'';
            quoted = printable;
        }
        if (!printable) {
            text += '#';
            text += std::to_string(static_cast<uint32_t>(unit));
        } else
            text += unit == '\'' ? std::string("''") : std::string(1, static_cast<char>(unit));
    }
    if (quoted)
        text += '\'';
    // An empty range is written as the empty quoted string. StringPieces produces one for an empty
    // string.
    return text.empty() ? "''" : text;
}

// The pieces of a string: cut after each line feed and every 64 characters.
std::vector<std::string> StringPieces(const std::u32string& units)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        // i + 1 - start is the length of the current piece including unit i. A line feed ends its
        // piece, and the next piece's count starts after it.
        if (units[i] == '\n' || i + 1 - start == cPieceLength) {
            pieces.push_back(PieceText(units, start, i + 1));
            start = i + 1;
        }
    }
    // Adds the remainder, or the single piece '' for an empty string, so WriteString always has a
    // pieces[0].
    if (start < units.size() || pieces.empty())
        pieces.push_back(PieceText(units, start, units.size()));
    return pieces;
}

std::string HexText(const std::string& bytes, size_t start, size_t end)
{
    // Two uppercase digits per byte, high nibble first: the byte 10 becomes "0A".
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    for (size_t i = start; i < end; ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        text += digits[byte >> 4];
        text += digits[byte & 15];
    }
    return text;
}

class TTextWriter {
public:
    TTextWriter(TLineBreak lineBreak, const std::string& streamName)
        : lineBreak_(lineBreak == TLineBreak::lbCRLF ? "\r\n" : "\n"), streamName_(streamName)
    {
    }

    void WriteObject(const TStreamObject& object, int indent);
    // WriteObject leaves its last "end" without a break, so the final break is added here and
    // every line ends with one.
    std::string Text() const { return text_ + lineBreak_; }

private:
    [[noreturn]] void Fail(const TStreamPlace& place, const std::string& what, const std::string& name) const;
    void NewLine(int indent);
    std::string ObjectHeader(const TStreamObject& object) const;
    void WriteProperties(const std::vector<TStreamProperty>& properties, int indent);
    void WriteValue(const TStreamValue& value, int indent);
    void WriteString(const std::u32string& units, const char* prefix, int indent);
    void WriteList(const TStreamValue& value, int indent);
    void WriteCollection(const TStreamValue& value, int indent);
    void WriteBinary(const std::string& bytes, int indent);
    std::string IdentText(const TStreamValue& value) const;
    std::string SetText(const TStreamValue& value) const;

    std::string lineBreak_;
    // Refers to the caller's string, which must outlive the writer; in WriteObjectText it is the
    // function's parameter.
    const std::string& streamName_;
    std::string text_;
};

void TTextWriter::Fail(const TStreamPlace& place, const std::string& what, const std::string& name) const
{
    // The rejected name is shown in the same quoted and #code form as string pieces, so its
    // control bytes appear as #codes in the message.
    const std::u32string units = ByteUnits(name);
    throw EStreamFormatError(streamName_, place,
                             what + " " + PieceText(units, 0, units.size()) + " cannot be written as text");
}

void TTextWriter::NewLine(int indent)
{
    text_ += lineBreak_;
    // Two spaces per level: indent 3 gives six spaces after the break.
    text_.append(static_cast<size_t>(indent) * 2, ' ');
}

std::string TTextWriter::ObjectHeader(const TStreamObject& object) const
{
    if (!IsIdentifier(object.ClassName) || IsKeyword(object.ClassName))
        Fail(object.Place, "class name", object.ClassName);
    // The object name may be empty; then the header is only the keyword and the class, as in
    // "object TiActionAlpha".
    if (!object.Name.empty() && (!IsIdentifier(object.Name) || IsKeyword(object.Name)))
        Fail(object.Place, "object name", object.Name);
    // When both flags are set, inherited wins over inline; with neither flag the keyword is
    // "object".
    std::string header = (object.Flags & ffInherited) != 0 ? "inherited "
                         : (object.Flags & ffInline) != 0 ? "inline "
                                                           : "object ";
    header += object.Name.empty() ? object.ClassName : object.Name + ": " + object.ClassName;
    // The position is checked before it is written, because only these tags can be printed as a
    // plain "[N]".
    if ((object.Flags & ffChildPos) != 0 && !IsOrderType(object.ChildPos.Type()))
        throw EStreamFormatError(streamName_, object.Place, "child position must be an int8, int16 or int32 value");
    if ((object.Flags & ffChildPos) != 0)
        header += " [" + std::to_string(object.ChildPos.AsInteger()) + "]";
    return header;
}

void TTextWriter::WriteObject(const TStreamObject& object, int indent)
{
    // The header goes on the current line. For the top object that is the start of the text; for a
    // child it is the line NewLine just opened. Properties and children go one level deeper, and
    // "end" returns to the object's own level.
    text_ += ObjectHeader(object);
    WriteProperties(object.Properties, indent + 1);
    for (const TStreamObject& child : object.Children) {
        NewLine(indent + 1);
        WriteObject(child, indent + 1);
    }
    NewLine(indent);
    text_ += "end";
}

void TTextWriter::WriteProperties(const std::vector<TStreamProperty>& properties, int indent)
{
    for (const TStreamProperty& property : properties) {
        // A rejected name throws out of WriteObjectText, so the caller never receives partial
        // text.
        if (!IsDottedIdentifier(property.Name) || IsKeyword(property.Name))
            Fail(property.Place, "property name", property.Name);
        NewLine(indent);
        text_ += property.Name + " = ";
        // The value starts on the property's line; its continuation lines take indent as their
        // base.
        WriteValue(property.Value, indent);
    }
}

void TTextWriter::WriteValue(const TStreamValue& value, int indent)
{
    // Short and long strings share the unprefixed form, and all integer tags share plain decimal.
    // Only the W or U prefix keeps a string's kind.
    switch (value.Type()) {
    case TValueType::vaNull: text_ += "Null"; return;
    case TValueType::vaNil: text_ += "nil"; return;
    case TValueType::vaFalse: text_ += "False"; return;
    case TValueType::vaTrue: text_ += "True"; return;
    case TValueType::vaInt8:
    case TValueType::vaInt16:
    case TValueType::vaInt32:
    case TValueType::vaInt64: text_ += std::to_string(value.AsInteger()); return;
    case TValueType::vaExtended:
    case TValueType::vaSingle:
    case TValueType::vaCurrency:
    case TValueType::vaDate: text_ += FloatValueText(value); return;
    case TValueType::vaString:
    case TValueType::vaLString:
        return WriteString(ByteUnits(value.Text()), "", indent);
    case TValueType::vaUTF8String: return WriteString(ByteUnits(value.Text()), "U", indent);
    case TValueType::vaWString:
        // Wide units are copied one to one, so any unit above 126 is written as its #code, up to
        // 65535.
        return WriteString(std::u32string(value.WideText().begin(), value.WideText().end()), "W", indent);
    case TValueType::vaIdent: text_ += IdentText(value); return;
    case TValueType::vaSet: text_ += SetText(value); return;
    case TValueType::vaBinary: return WriteBinary(value.Text(), indent);
    case TValueType::vaList: return WriteList(value, indent);
    case TValueType::vaCollection: return WriteCollection(value, indent);
    }
}

void TTextWriter::WriteString(const std::u32string& units, const char* prefix, int indent)
{
    const std::vector<std::string> pieces = StringPieces(units);
    // The prefix goes only before the first piece. Each later piece follows a " +" that ends the
    // previous line and sits one level deeper.
    text_ += prefix + pieces[0];
    for (size_t i = 1; i < pieces.size(); ++i) {
        text_ += " +";
        NewLine(indent + 1);
        text_ += pieces[i];
    }
}

void TTextWriter::WriteList(const TStreamValue& value, int indent)
{
    // Each item goes on its own line one level deeper. The ")" follows the last item on that same
    // line, and an empty list gives "()".
    text_ += "(";
    for (const TStreamValue& item : value.Items()) {
        NewLine(indent + 1);
        WriteValue(item, indent + 1);
    }
    text_ += ")";
}

void TTextWriter::WriteCollection(const TStreamValue& value, int indent)
{
    // Each item is "item", an optional " [N]" order, its properties two levels in, then "end" one
    // level in. The ">" directly follows the last "end".
    text_ += "<";
    for (const TCollectionItem& item : value.CollectionItems()) {
        NewLine(indent + 1);
        text_ += "item";
        if (item.Order)
            text_ += " [" + std::to_string(item.Order->AsInteger()) + "]";
        WriteProperties(item.Properties, indent + 2);
        NewLine(indent + 1);
        text_ += "end";
    }
    text_ += ">";
}

void TTextWriter::WriteBinary(const std::string& bytes, int indent)
{
    text_ += "{";
    // Empty bytes give "{}". Worked example: 70 bytes give lines of 32, 32 and 6 bytes, and "}"
    // follows the last hex digits on their line.
    for (size_t start = 0; start < bytes.size(); start += cBinaryLineLength) {
        NewLine(indent + 1);
        text_ += HexText(bytes, start, std::min(bytes.size(), start + cBinaryLineLength));
    }
    text_ += "}";
}

std::string TTextWriter::IdentText(const TStreamValue& value) const
{
    // Value words are refused as well, because a bare True, False, nil or Null would read back as
    // that value, not as an identifier.
    if (!IsDottedIdentifier(value.Text()) || IsKeyword(value.Text()) || IsValueWord(value.Text()))
        Fail(value.Place(), "identifier", value.Text());
    return value.Text();
}

std::string TTextWriter::SetText(const TStreamValue& value) const
{
    std::string text = "[";
    for (const std::string& member : value.Members()) {
        // Set members must be plain identifiers; a dot is not allowed.
        if (!IsIdentifier(member))
            Fail(value.Place(), "set member", member);
        // text.size() > 1 means a member already follows "[", so ", " goes before every member but
        // the first. An empty set gives "[]".
        text += (text.size() > 1 ? ", " : "") + member;
    }
    return text + "]";
}

} // namespace

// The writer starts at level 0, so the top object's header opens the text.
std::string WriteObjectText(const TStreamObject& object, TLineBreak lineBreak, const std::string& streamName)
{
    TTextWriter writer(lineBreak, streamName);
    writer.WriteObject(object, 0);
    return writer.Text();
}
