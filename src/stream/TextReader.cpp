/*
 * Parses the text form into object records by recursive descent over TTextLexer's tokens.
 * ReadObject reads the header (keyword, optional "name:", class, optional "[N]"), then properties,
 * child objects and "end"; ReadValue picks a value reader by the current token, and each value
 * reader leaves the lexer on the token after its value. depth_ is shared by objects, lists and
 * collections through Enter and Leave, so their combined nesting is capped. Objects, properties,
 * items and values record the line they start on.
 */
#include "stream/TextReader.h"

#include "stream/FloatText.h"
#include "stream/TextLexer.h"

#include <limits>

namespace {

// Plain and UTF-8 strings take byte codes, wide strings UTF-16 code units.
constexpr uint32_t cByteLimit = 0xFF;
constexpr uint32_t cWideLimit = 0xFFFF;

class TTextReader {
public:
    TTextReader(std::string_view text, const std::string& streamName, int64_t firstLine)
        : lexer_(text, streamName, firstLine)
    {
    }

    bool AtEnd() const { return lexer_.Current().Kind == TTokenKind::tkEnd; }
    int64_t Line() const { return lexer_.Current().Line; }
    TStreamObject ReadObject();

private:
    const TTextToken& Current() const { return lexer_.Current(); }
    [[noreturn]] void Fail(const std::string& text) const { lexer_.Fail(Line(), text); }
    void Expect(char symbol);
    void Enter();
    void Leave() { --depth_; }
    bool AtObjectStart() const;
    std::string ReadName(bool dotted);
    std::string ReadObjectName();

    std::vector<TStreamProperty> ReadProperties();
    TStreamValue ReadValue();
    TStreamValue ReadInteger();
    TStreamValue ReadFloat();
    TStreamValue ReadString();
    TStreamValue ReadWord();
    TStreamValue ReadSet();
    TStreamValue ReadList();
    TStreamValue ReadCollection();
    TStreamValue ReadOrder();

    TTextLexer lexer_;
    int depth_ = 0;
};

void TTextReader::Expect(char symbol)
{
    if (!Current().IsSymbol(symbol))
        Fail(std::string("'") + symbol + "' expected");
    lexer_.Next();
}

void TTextReader::Enter()
{
    // Counting before the check makes the 257th level fail; a thrown error abandons the reader, so
    // no Leave is needed then.
    if (++depth_ > cMaxStreamDepth)
        Fail("nesting deeper than " + std::to_string(cMaxStreamDepth) + " levels");
}

bool TTextReader::AtObjectStart() const
{
    return Current().Kind == TTokenKind::tkIdent && IsObjectKeyword(Current().Text);
}

std::string TTextReader::ReadName(bool dotted)
{
    // With dotted false "A.B" is refused: class names, object names and set members are plain,
    // while property names and identifier values may be dotted.
    if (Current().Kind != TTokenKind::tkIdent || (!dotted && Current().Text.find('.') != std::string::npos))
        Fail("identifier expected");
    if (Current().Text.size() > cShortStringLimit)
        Fail("name longer than 255 characters");
    std::string name = Current().Text;
    lexer_.Next();
    return name;
}

// A class or object name: a plain identifier, but no keyword, so that a
// missing name is not mistaken for "end".
std::string TTextReader::ReadObjectName()
{
    if (Current().Kind == TTokenKind::tkIdent && IsKeyword(Current().Text))
        Fail("identifier expected");
    return ReadName(false);
}

TStreamObject TTextReader::ReadObject()
{
    TStreamObject object;
    // The line of the keyword, taken before anything is consumed.
    object.Place = TStreamPlace::Line(Line());
    if (!AtObjectStart())
        Fail("'object' expected");
    // "object" gives no flag, "inherited" ffInherited and "inline" ffInline.
    object.Flags = Current().IsWord("inherited") ? ffInherited : Current().IsWord("inline") ? ffInline : 0;
    Enter();
    lexer_.Next();
    object.ClassName = ReadObjectName();
    // In "object Button1: TButton" the first identifier was read as the class; the colon shows it
    // was the name, so it moves to Name and the class follows. Without a colon Name stays empty.
    if (Current().IsSymbol(':')) {
        lexer_.Next();
        object.Name = std::move(object.ClassName);
        object.ClassName = ReadObjectName();
    }
    if (Current().IsSymbol('[')) {
        object.Flags |= ffChildPos;
        object.ChildPos = ReadOrder();
    }
    // A prefix is recorded exactly when some flag is set, so a plain "object" has none.
    object.HasPrefix = object.Flags != 0;
    object.Properties = ReadProperties();
    // Children must follow all properties: a property after a child fails as "'end' expected".
    while (AtObjectStart())
        object.Children.push_back(ReadObject());
    if (!Current().IsWord("end"))
        Fail("'end' expected");
    lexer_.Next();
    Leave();
    return object;
}

// Properties up to a child object or "end".
std::vector<TStreamProperty> TTextReader::ReadProperties()
{
    std::vector<TStreamProperty> properties;
    // Any token that is not an identifier also ends the list; the caller checks whether it may
    // stand there.
    while (Current().Kind == TTokenKind::tkIdent && !AtObjectStart() && !Current().IsWord("end")) {
        TStreamProperty property;
        property.Place = TStreamPlace::Line(Line());
        property.Name = ReadName(true);
        Expect('=');
        property.Value = ReadValue();
        properties.push_back(std::move(property));
    }
    return properties;
}

TStreamValue TTextReader::ReadValue()
{
    // Taken before the value's tokens are consumed, so a list or strings joined over several lines
    // are placed at their first line; SetPlace below replaces any place the builders set.
    const TStreamPlace place = TStreamPlace::Line(Line());
    TStreamValue value;
    const TTextToken& token = Current();
    switch (token.Kind) {
    case TTokenKind::tkInteger: value = ReadInteger(); break;
    case TTokenKind::tkFloat: value = ReadFloat(); break;
    case TTokenKind::tkString: value = ReadString(); break;
    case TTokenKind::tkIdent: value = ReadWord(); break;
    case TTokenKind::tkSymbol:
        if (token.IsSymbol('['))
            value = ReadSet();
        else if (token.IsSymbol('('))
            value = ReadList();
        else if (token.IsSymbol('<'))
            value = ReadCollection();
        else if (token.IsSymbol('{'))
            value = TStreamValue::Binary(lexer_.ReadBinaryBlock());
        else
            Fail("value expected");
        break;
    case TTokenKind::tkEnd: Fail("value expected");
    }
    value.SetPlace(place);
    return value;
}

// Decimal or "$" hexadecimal, with an optional sign.
TStreamValue TTextReader::ReadInteger()
{
    std::string_view text = Current().Text;
    const bool negative = text[0] == '-';
    if (text[0] == '-' || text[0] == '+')
        text.remove_prefix(1);
    const bool hex = text[0] == '$';
    if (hex)
        text.remove_prefix(1);
    if (text.empty())
        Fail("invalid number");
    const uint64_t base = hex ? 16 : 10;
    // A negative number may reach one more than the int64 maximum, so -9223372036854775808 is read
    // while 9223372036854775808 and $FFFFFFFFFFFFFFFF fail.
    const uint64_t limit = uint64_t(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    uint64_t magnitude = 0;
    for (char c : text) {
        const uint64_t digit = c <= '9' ? static_cast<uint64_t>(c - '0') : static_cast<uint64_t>((c | 0x20) - 'a' + 10);
        // Tests magnitude × base + digit > limit without overflow: for 9223372036854775808 the
        // last step has magnitude 922337203685477580 and digit 8, and (limit − 8) / 10 is
        // 922337203685477579, so it fails; with a minus sign the bound is 922337203685477580 and
        // it passes.
        if (magnitude > (limit - digit) / base)
            Fail("integer out of range");
        magnitude = magnitude * base + digit;
    }
    lexer_.Next();
    // Unsigned 0 − magnitude gives the two's-complement bits, so 2^63 becomes the int64 minimum;
    // Integer then picks the smallest tag, so 200 becomes an int16.
    return TStreamValue::Integer(negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude));
}

TStreamValue TTextReader::ReadFloat()
{
    TStreamValue value;
    std::string error;
    // The text and suffix become the value, or a message reported at the token's line.
    if (!ParseFloatValue(Current().Text, Current().Suffix, value, error))
        Fail(error);
    lexer_.Next();
    return value;
}

// A string: pieces joined by "+", of the first piece's kind.
TStreamValue TTextReader::ReadString()
{
    // The first piece fixes the kind: in "'a' + W'b'" the second piece is read as bytes and its
    // codes must stay at most 255.
    const TStringKind kind = Current().StringKind;
    const uint32_t limit = kind == TStringKind::skWide ? cWideLimit : cByteLimit;
    std::u16string wide;
    std::string bytes;
    for (;;) {
        for (uint32_t unit : Current().Units) {
            // #256 fails in a plain or UTF-8 string, #65536 in a wide one.
            if (unit > limit)
                Fail("character code " + std::to_string(unit) + " out of range");
            if (kind == TStringKind::skWide)
                wide += static_cast<char16_t>(unit);
            else
                bytes += static_cast<char>(unit);
        }
        lexer_.Next();
        if (!Current().IsSymbol('+'))
            break;
        lexer_.Next();
        // After "+" another string must follow: "'a' + 5" fails.
        if (Current().Kind != TTokenKind::tkString)
            Fail("string expected");
    }
    if (kind == TStringKind::skWide)
        return TStreamValue::WideString(std::move(wide));
    if (kind == TStringKind::skUtf8)
        return TStreamValue::StringOfType(TValueType::vaUTF8String, std::move(bytes));
    return TStreamValue::String(std::move(bytes));
}

TStreamValue TTextReader::ReadWord()
{
    TStreamValue value;
    if (Current().IsWord("True"))
        value = TStreamValue::Boolean(true);
    else if (Current().IsWord("False"))
        value = TStreamValue::Boolean(false);
    else if (Current().IsWord("nil"))
        value = TStreamValue::Nil();
    else if (Current().IsWord("Null"))
        value = TStreamValue::Null();
    else if (IsKeyword(Current().Text))
        Fail("value expected");
    else
        return TStreamValue::Ident(ReadName(true));
    // Identifiers returned above because ReadName already moved the lexer on; the value words
    // still stand on their token.
    lexer_.Next();
    return value;
}

TStreamValue TTextReader::ReadSet()
{
    // "[]" is an empty set; members are plain names separated by commas, so "[a,]" fails at the
    // missing name.
    lexer_.Next();
    std::vector<std::string> members;
    if (!Current().IsSymbol(']')) {
        members.push_back(ReadName(false));
        while (Current().IsSymbol(',')) {
            lexer_.Next();
            members.push_back(ReadName(false));
        }
    }
    Expect(']');
    return TStreamValue::Set(std::move(members));
}

TStreamValue TTextReader::ReadList()
{
    Enter();
    lexer_.Next();
    std::vector<TStreamValue> items;
    while (!Current().IsSymbol(')')) {
        if (AtEnd())
            Fail("')' expected");
        // A list cannot store a null item; items are separated by blanks alone, so "(1 2 'a')"
        // holds three and a comma fails as "value expected".
        if (Current().IsWord("Null"))
            Fail("a list cannot hold Null");
        items.push_back(ReadValue());
    }
    lexer_.Next();
    Leave();
    return TStreamValue::List(std::move(items));
}

TStreamValue TTextReader::ReadCollection()
{
    Enter();
    lexer_.Next();
    std::vector<TCollectionItem> items;
    // Any token other than "item" ends the loop and must be ">", so "<>" is an empty collection.
    while (Current().IsWord("item")) {
        TCollectionItem item;
        item.Place = TStreamPlace::Line(Line());
        lexer_.Next();
        if (Current().IsSymbol('['))
            item.Order = ReadOrder();
        item.Properties = ReadProperties();
        // Items hold properties only; a child object stops ReadProperties and fails here.
        if (!Current().IsWord("end"))
            Fail("'end' expected");
        lexer_.Next();
        items.push_back(std::move(item));
    }
    Expect('>');
    Leave();
    return TStreamValue::Collection(std::move(items));
}

// "[N]": an order value or a child position, at most int32.
TStreamValue TTextReader::ReadOrder()
{
    lexer_.Next();
    const TStreamPlace place = TStreamPlace::Line(Line());
    if (Current().Kind != TTokenKind::tkInteger)
        Fail("integer expected");
    TStreamValue value = ReadInteger();
    // Integer picks the smallest tag, so only an int64 falls outside the order types:
    // "[3000000000]" fails, reported at the number's line even if "]" sits on a later one.
    if (!IsOrderType(value.Type()))
        lexer_.Fail(place.Value, "integer out of range");
    value.SetPlace(place);
    Expect(']');
    return value;
}

} // namespace

// Empty text gives no objects.
std::vector<TStreamObject> ReadObjectsText(std::string_view text, const std::string& streamName, int64_t firstLine)
{
    TTextReader reader(text, streamName, firstLine);
    std::vector<TStreamObject> objects;
    while (!reader.AtEnd())
        objects.push_back(reader.ReadObject());
    return objects;
}

TStreamObject ReadObjectText(std::string_view text, const std::string& streamName, int64_t firstLine)
{
    TTextReader reader(text, streamName, firstLine);
    TStreamObject object = reader.ReadObject();
    // Anything after the single object is an error at the line of the first extra token.
    if (!reader.AtEnd())
        throw EStreamFormatError(streamName, TStreamPlace::Line(reader.Line()), "end of text expected");
    return object;
}
