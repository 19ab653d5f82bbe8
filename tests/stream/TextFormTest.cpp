/*
 * Tests the text reader and writer for object streams. ValueOf wraps a value's text as property P
 * of a small object and returns what ReadObjectText parsed, and ErrorOf returns the message of the
 * exception thrown while reading. Tables cover every value syntax, error messages with their line
 * numbers, and reading several objects with nested children and flags. Further tests check the
 * exact layout that WriteObjectText produces and the names it refuses to write. Expected values
 * come from the TStreamValue factory functions and the TwoItems helper.
 */
#include "stream/TextReader.h"
#include "stream/TextWriter.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TStreamValue ValueOf(const std::string& text)
{
    const TStreamObject object = ReadObjectText("object X: TY\n  P = " + text + "\nend\n", "script");
    EXPECT_EQ(object.Properties.size(), 1u) << text;
    // When no property was read, a default TStreamValue is returned, so the mismatch shows as a
    // failed comparison.
    return object.Properties.empty() ? TStreamValue() : object.Properties[0].Value;
}

// Returns the message of the EStreamFormatError thrown while reading, or "no error" when reading
// succeeds, so a successful read fails the comparison.
std::string ErrorOf(const std::string& text)
{
    try {
        ReadObjectText(text, "script");
    } catch (const EStreamFormatError& error) {
        return error.what();
    }
    return "no error";
}

// Builds expected extended values from decimal text with ParseDecimal and ExtendedFromDecimal, so
// the tables need no hand-written 80-bit patterns.
TStreamValue ExtendedOf(const std::string& text)
{
    TDecimalNumber number;
    ParseDecimal(text, number);
    TExtended80 value;
    ExtendedFromDecimal(number, value);
    return TStreamValue::Extended(value);
}

} // namespace

TEST(TextForm, ReadsAnActionScriptObject)
{
    const std::string text = "object pomoc_menu_ejecting: TiActionAlpha\r\n"
                             "  ActionFor = iForma.pomoc_rzuty_meble_obrot\r\n"
                             "  Tweening = tsTime\r\n"
                             "  Speed = 10\r\n"
                             "  Time = 5\r\n"
                             "  Easing = -100\r\n"
                             "end";
    const TStreamObject object = ReadObjectText(text, "script");
    EXPECT_EQ(object.Name, "pomoc_menu_ejecting");
    EXPECT_EQ(object.ClassName, "TiActionAlpha");
    EXPECT_FALSE(object.HasPrefix);
    ASSERT_EQ(object.Properties.size(), 5u);
    EXPECT_EQ(object.Properties[0].Name, "ActionFor");
    EXPECT_EQ(object.Properties[0].Value, TStreamValue::Ident("iForma.pomoc_rzuty_meble_obrot"));
    EXPECT_EQ(object.Properties[1].Value, TStreamValue::Ident("tsTime"));
    // -100 fits int8, so the reader picks the smallest tag, as the binary writer does.
    EXPECT_EQ(object.Properties[4].Value.Type(), TValueType::vaInt8);
    EXPECT_EQ(object.Properties[4].Value.AsInteger(), -100);
    EXPECT_EQ(object.Properties[4].Place, TStreamPlace::Line(6));
    EXPECT_EQ(object.Properties[4].Value.Place(), TStreamPlace::Line(6));

    // LF alone reads the same; the lines and the indentation carry no meaning.
    std::string lf = text;
    // Removes every CR so the same script can be read with LF-only line breaks.
    for (size_t at = lf.find('\r'); at != std::string::npos; at = lf.find('\r'))
        lf.erase(at, 1);
    EXPECT_EQ(ReadObjectText(lf, "script"), object);
    // Keywords match in any letter case, and whitespace alone separates properties; no line breaks
    // are required.
    EXPECT_EQ(ReadObjectText("OBJECT pomoc_menu_ejecting : TiActionAlpha ActionFor=iForma.pomoc_rzuty_meble_obrot "
                             "Tweening=tsTime Speed=10 Time=5 Easing=-100 END",
                             "script"),
              object);

    // With no colon, the single identifier is the class name, and the object name stays empty.
    const TStreamObject nameless = ReadObjectText("object TiActionAlpha\nend", "script");
    EXPECT_EQ(nameless.Name, "");
    EXPECT_EQ(nameless.ClassName, "TiActionAlpha");
}

TEST(TextForm, ReadsEveryKindOfValue)
{
    const std::string longText(300, 'x');
    // 3000000000 exceeds int32's range, so it is read as int64. '$' marks hexadecimal. The
    // suffixes s, c and d select single, currency and date. Currency stores the value times 10000,
    // so 12.5c gives 125000. 0.00015c gives 1.5 and rounds to 2, while 0.00005c gives 0.5 and
    // rounds to 0. 1e-50s is too small even for a denormal float and becomes 0. W and U prefixes
    // select wide and UTF-8 strings, but "W" standing alone is an identifier.
    const std::pair<std::string, TStreamValue> cases[] = {
        {"-100", TStreamValue::Integer(-100)},
        {"10000", TStreamValue::Integer(10000)},
        {"40000", TStreamValue::Integer(40000)},
        {"3000000000", TStreamValue::IntegerOfType(TValueType::vaInt64, 3000000000)},
        {"-9223372036854775808", TStreamValue::Integer(INT64_MIN)},
        {"$FF", TStreamValue::Integer(255)},
        {"-$10", TStreamValue::Integer(-16)},
        {"0.05292", ExtendedOf("0.05292")},
        {"-1.5E+300", ExtendedOf("-1.5E300")},
        {"1e3", ExtendedOf("1000")},
        {"+Inf", TStreamValue::Extended(TExtended80::Infinity(false))},
        {"-nan", TStreamValue::Extended(TExtended80::NaN(true))},
        {"1.5s", TStreamValue::Single(1.5f)},
        {"2S", TStreamValue::Single(2.0f)},
        {"-Infs", TStreamValue::Single(-std::numeric_limits<float>::infinity())},
        {"12.5c", TStreamValue::Currency(125000)},
        {"0.00015c", TStreamValue::Currency(2)},
        {"0.00005c", TStreamValue::Currency(0)},
        {"45000.5d", TStreamValue::Date(45000.5)},
        {"1e-40s", TStreamValue::Single(1e-40f)},
        {"1e-50s", TStreamValue::Single(0.0f)},
        {"'It''s'#13#10'ok'", TStreamValue::String("It's\r\nok")},
        {"''", TStreamValue::String("")},
        {"#$41#66", TStreamValue::String("AB")},
        {"'a' + 'b'", TStreamValue::String("ab")},
        {"'a' +\n    #234 +\r\n 'c'", TStreamValue::String("a\xEA" "c")},
        {"'" + longText + "'", TStreamValue::StringOfType(TValueType::vaLString, longText)},
        {"W'a'#321", TStreamValue::WideString(u"a\u0141")},
        {"U'z'#197#187", TStreamValue::StringOfType(TValueType::vaUTF8String, "z\xC5\xBB")},
        {"True", TStreamValue::Boolean(true)},
        {"false", TStreamValue::Boolean(false)},
        {"nil", TStreamValue::Nil()},
        {"Null", TStreamValue::Null()},
        {"iForma.finish_vexo_www2", TStreamValue::Ident("iForma.finish_vexo_www2")},
        {"W", TStreamValue::Ident("W")},
        {"[]", TStreamValue::Set({})},
        {"[fsBold, fsItalic]", TStreamValue::Set({"fsBold", "fsItalic"})},
        {"()", TStreamValue::List({})},
        {"(\n 'one'\n 'two')", TStreamValue::StringList({"one", "two"})},
        {"(1 (2) [a])",
         TStreamValue::List({TStreamValue::Integer(1), TStreamValue::List({TStreamValue::Integer(2)}),
                             TStreamValue::Set({"a"})})},
        {"{}", TStreamValue::Binary("")},
        {"{0A0b\n  ff}", TStreamValue::Binary("\x0A\x0B\xFF")},
        {"<>", TStreamValue::Collection({})},
        {"<\n item\n X = 5\n end\n item [3]\n end>", TStreamValue::Collection(TwoItems())},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(ValueOf(text), expected) << text;
}

TEST(TextForm, MalformedTextNamesTheLine)
{
    const std::pair<std::string, std::string> cases[] = {
        {"object X: TY\n  Font.Style = [fsBold\nend", "script: line 3: ']' expected"},
        {"object X: TY\n  Left 5\nend", "script: line 2: '=' expected"},
        {"objekt X: TY\nend", "script: line 1: 'object' expected"},
        {"", "script: line 1: 'object' expected"},
        {"object X: TY\n  Left = \nend", "script: line 3: value expected"},
        {"object X: TY\n  Left = 5\n", "script: line 3: 'end' expected"},
        {"object X:\nend", "script: line 2: identifier expected"},
        {"object X: TY\n  Text = 'abc\nend", "script: line 2: unterminated string"},
        {"object X: TY\n  Text = 'a' + 5\nend", "script: line 2: string expected"},
        {"object X: TY\n  Text = 'a'#300\nend", "script: line 2: character code 300 out of range"},
        {"object X: TY\n  Text = 'a'#\nend", "script: line 2: character code expected after '#'"},
        {"object X: TY\n  Left = 9223372036854775808\nend", "script: line 2: integer out of range"},
        {"object X: TY\n  Scale = 1.0E5000\nend", "script: line 2: float out of range"},
        {"object X: TY\n  Scale = 1e39s\nend", "script: line 2: float out of range"},
        {"object X: TY\n  Scale = 1e15c\nend", "script: line 2: float out of range"},
        {"object X: TY\n  Scale = +Infc\nend", "script: line 2: invalid number"},
        {"object X: TY\n  Left = 12abc\nend", "script: line 2: invalid number"},
        {"object X: TY\n  Left = 1.\nend", "script: line 2: invalid number"},
        {"object X: TY\n  Left = @\nend", "script: line 2: unexpected character '@'"},
        {"object X: TY\n  Left = \x01\nend", "script: line 2: unexpected character #1"},
        {"object X: TY\n  Items = (1\n  2\n", "script: line 4: ')' expected"},
        {"object X: TY\n  Items = (Null)\nend", "script: line 2: a list cannot hold Null"},
        {"object X: TY\n  Data = {0A0}\nend", "script: line 2: hexadecimal digits expected"},
        {"object X: TY\n  Data = {0A", "script: line 2: '}' expected"},
        {"object X: TY\n  Columns = <item end\nend", "script: line 3: '>' expected"},
        {"object X: TY\n  Columns = <item [3000000000] end>\nend", "script: line 2: integer out of range"},
        {"object X: TY [x]\nend", "script: line 1: integer expected"},
        {"object X: TY\nend\nobject Z: TY\nend", "script: line 3: end of text expected"},
        {"object X: TY\n  " + std::string(256, 'a') + " = 1\nend", "script: line 2: name longer than 255 characters"},
    };
    for (const auto& [text, message] : cases)
        EXPECT_EQ(ErrorOf(text), message) << text;

    std::string deep = "object X: TY\n  P = ";
    // 256 nested lists inside the root object exceed the 256-level limit.
    deep += std::string(cMaxStreamDepth, '(') + std::string(cMaxStreamDepth, ')') + "\nend";
    EXPECT_EQ(ErrorOf(deep), "script: line 2: nesting deeper than 256 levels");
    std::string deepObjects;
    for (int i = 0; i < 100000; ++i)
        deepObjects += "object TX ";
    EXPECT_EQ(ErrorOf(deepObjects), "script: line 1: nesting deeper than 256 levels");
}

TEST(TextForm, ReadsSeveralObjectsAndChildren)
{
    const std::string text = "object forma: TiForma\n"
                             "  inherited strona: TiPage [2]\n"
                             "    inline TiEffectImage\n"
                             "    end\n"
                             "  end\n"
                             "end\n"
                             "object TiActionAlpha\n"
                             "end\n";
    const std::vector<TStreamObject> objects = ReadObjectsText(text, "script");
    ASSERT_EQ(objects.size(), 2u);
    ASSERT_EQ(objects[0].Children.size(), 1u);
    const TStreamObject& page = objects[0].Children[0];
    // "inherited … [2]" sets both ffInherited and ffChildPos, while "inline" sets ffInline only.
    EXPECT_EQ(page.Flags, ffInherited | ffChildPos);
    EXPECT_TRUE(page.HasPrefix);
    EXPECT_EQ(page.ChildPos, TStreamValue::Integer(2));
    EXPECT_EQ(page.Place, TStreamPlace::Line(2));
    ASSERT_EQ(page.Children.size(), 1u);
    EXPECT_EQ(page.Children[0].Flags, ffInline);
    EXPECT_EQ(objects[1].Place, TStreamPlace::Line(7));
    // Text holding only whitespace yields no objects, rather than an error.
    EXPECT_TRUE(ReadObjectsText(" \r\n\t", "script").empty());
}

TEST(TextForm, WritesTheStableLayout)
{
    TStreamObject page;
    page.Flags = ffInherited | ffChildPos;
    page.ChildPos = TStreamValue::Integer(2);
    page.ClassName = "TiPage";
    page.Name = "strona";
    TStreamObject image;
    image.ClassName = "TiEffectImage";

    TStreamObject root;
    root.ClassName = "TiForma";
    root.Name = "forma";
    const std::pair<const char*, TStreamValue> properties[] = {
        {"Left", TStreamValue::Integer(-100)},
        {"Caption", TStreamValue::String("Dom 'Jasny'\r\npi\xEAtro")},
        {"Scale", TStreamValue::Extended(0.05292L)},
        {"Ratio", TStreamValue::Single(1.5f)},
        {"Price", TStreamValue::Currency(125000)},
        {"When", TStreamValue::Date(45000.5)},
        {"Far", TStreamValue::Extended(TExtended80::Infinity(true))},
        {"Visible", TStreamValue::Boolean(true)},
        {"Hidden", TStreamValue::Boolean(false)},
        {"Link", TStreamValue::Nil()},
        {"Nothing", TStreamValue::Null()},
        {"Target", TStreamValue::Ident("iForma.finish_vexo_www2")},
        {"Font.Style", TStreamValue::Set({"fsBold", "fsItalic"})},
        {"Items.Strings", TStreamValue::StringList({"one", "two"})},
        {"NoItems", TStreamValue::List({})},
        {"Data", TStreamValue::Binary(std::string("\x00\x01\x02\x03\x04\x05\x06\x07\x08\x09\x0A\x0B\x0C\x0D\x0E\x0F"
                                                  "\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1A\x1B\x1C\x1D\x1E\x1F\x20",
                                                  33))},
        {"Wide", TStreamValue::WideString(u"a\u0141")},
        {"Utf", TStreamValue::StringOfType(TValueType::vaUTF8String, "z\xC5\xBB")},
        {"Columns", TStreamValue::Collection(TwoItems())},
        {"Text", TStreamValue::String("line one\r\nline two\r\n" + std::string(70, 'x'))},
    };
    for (const auto& [name, value] : properties)
        root.Properties.push_back({name, value, {}});
    page.Children.push_back(image);
    root.Children.push_back(page);

    // The layout indents two spaces per level. A string breaks after each #13#10 and into
    // 64-character chunks joined by " +", so the 70 x's split into 64 and 6. Binary data runs 32
    // bytes per line, so 33 bytes give one full line and then "20". Byte 0xEA is written as #234.
    // A child with no flags is written with "object".
    const std::string expected = "object forma: TiForma\n"
                                 "  Left = -100\n"
                                 "  Caption = 'Dom ''Jasny'''#13#10 +\n"
                                 "    'pi'#234'tro'\n"
                                 "  Scale = 0.05292\n"
                                 "  Ratio = 1.5s\n"
                                 "  Price = 12.5c\n"
                                 "  When = 45000.5d\n"
                                 "  Far = -Inf\n"
                                 "  Visible = True\n"
                                 "  Hidden = False\n"
                                 "  Link = nil\n"
                                 "  Nothing = Null\n"
                                 "  Target = iForma.finish_vexo_www2\n"
                                 "  Font.Style = [fsBold, fsItalic]\n"
                                 "  Items.Strings = (\n"
                                 "    'one'\n"
                                 "    'two')\n"
                                 "  NoItems = ()\n"
                                 "  Data = {\n"
                                 "    000102030405060708090A0B0C0D0E0F101112131415161718191A1B1C1D1E1F\n"
                                 "    20}\n"
                                 "  Wide = W'a'#321\n"
                                 "  Utf = U'z'#197#187\n"
                                 "  Columns = <\n"
                                 "    item\n"
                                 "      X = 5\n"
                                 "    end\n"
                                 "    item [3]\n"
                                 "    end>\n"
                                 "  Text = 'line one'#13#10 +\n"
                                 "    'line two'#13#10 +\n"
                                 "    '" + std::string(64, 'x') + "' +\n"
                                 "    'xxxxxx'\n"
                                 "  inherited strona: TiPage [2]\n"
                                 "    object TiEffectImage\n"
                                 "    end\n"
                                 "  end\n"
                                 "end\n";
    EXPECT_EQ(WriteObjectText(root), expected);
    // Reading the expected text must give back the same object, so the layout is lossless.
    EXPECT_EQ(ReadObjectText(expected, "forma.txt"), root);

    std::string crlf;
    for (char c : expected)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    // lbCRLF changes only the line breaks, replacing each LF with CR LF.
    EXPECT_EQ(WriteObjectText(root, TLineBreak::lbCRLF), crlf);
}

TEST(TextForm, NamesTheTextCannotExpressAreRefused)
{
    // Writes with LF breaks and the stream name "TIFORMA", and returns the error message or "no
    // error".
    const auto errorOf = [](const TStreamObject& object) -> std::string {
        try {
            WriteObjectText(object, TLineBreak::lbLF, "TIFORMA");
        } catch (const EStreamFormatError& error) {
            return error.what();
        }
        return "no error";
    };
    TStreamObject object;
    object.ClassName = "T X";
    // The object's byte place appears at the end of the class name and object name messages.
    object.Place = TStreamPlace::Byte(4);
    EXPECT_EQ(errorOf(object), "TIFORMA: class name 'T X' cannot be written as text at byte 4");
    object.ClassName = "TX";
    object.Name = "1st";
    EXPECT_EQ(errorOf(object), "TIFORMA: object name '1st' cannot be written as text at byte 4");
    object.Name = "";

    // "end" is a keyword, and "a..b" has an empty part between its dots. An identifier "True"
    // would read back as a Boolean, and '' is no identifier. A set member holding a control byte
    // is shown in the message with an escape such as #1.
    const std::pair<TStreamProperty, std::string> cases[] = {
        {{"end", TStreamValue::Integer(1), TStreamPlace::Byte(9)}, "property name 'end' cannot be written as text"},
        {{"a..b", TStreamValue::Integer(1), TStreamPlace::Byte(9)}, "property name 'a..b' cannot be written as text"},
        {{"P", TStreamValue::Ident("True"), TStreamPlace::Byte(9)}, "identifier 'True' cannot be written as text"},
        {{"P", TStreamValue::Ident("a b"), TStreamPlace::Byte(9)}, "identifier 'a b' cannot be written as text"},
        {{"P", TStreamValue::Ident(""), TStreamPlace::Byte(9)}, "identifier '' cannot be written as text"},
        {{"P", TStreamValue::Set({"x\x01"}), TStreamPlace::Byte(9)}, "set member 'x'#1 cannot be written as text"},
    };
    for (const auto& [property, message] : cases) {
        object.Properties = {property};
        // The property and its value are both given byte 9, so every message in the table ends "at
        // byte 9".
        object.Properties[0].Value.SetPlace(TStreamPlace::Byte(9));
        EXPECT_EQ(errorOf(object), "TIFORMA: " + message + " at byte 9");
    }
}
