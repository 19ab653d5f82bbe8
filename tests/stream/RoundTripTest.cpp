/*
 * Checks that the binary and text forms convert into each other without loss. EveryKind builds one
 * root object with a property for each awkward value and two flagged children. One test writes
 * that object with ObjectStreamBytes, converts it with StreamBinaryToText and back with
 * StreamTextToBinary, and requires identical bytes and unchanged text. Another test shows that
 * values stored in wider tags than they need survive text as the same values, but come back in the
 * writer's smallest tags. A third shows that whole-stream conversion refuses trailing bytes,
 * several objects and empty text.
 */
#include "stream/BinaryReader.h"
#include "stream/BinaryWriter.h"
#include "stream/StreamConversions.h"
#include "stream/TextReader.h"
#include "stream/TextWriter.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// An object with every tag in the forms the writer's rules give, and the
// awkward values: extremes, special floats, every byte in strings.
TStreamObject EveryKind()
{
    // Holds each byte value 0 to 255 once, so the string cases cover control, quote and high bytes
    // alike.
    std::string allBytes;
    for (int i = 0; i < 256; ++i)
        allBytes += static_cast<char>(i);
    std::u16string wide = u"Zażółć";
    // Appends a UTF-16 surrogate pair as two separate units, to check that wide strings keep both
    // halves.
    wide += u'\xD83D';
    wide += u'\xDE00';
    TCollectionItem item;
    // -40000 lies outside int16's range, so the item order needs an int32 tag.
    item.Order = TStreamValue::Integer(-40000);
    item.Properties.push_back({"Lines", TStreamValue::StringList({"", "'", "a\r\nb"}), {}});

    const TStreamValue values[] = {
        TStreamValue::Null(), TStreamValue::Nil(), TStreamValue::Boolean(true), TStreamValue::Boolean(false),
        TStreamValue::Integer(0), TStreamValue::Integer(-128), TStreamValue::Integer(32767),
        TStreamValue::Integer(INT32_MIN), TStreamValue::Integer(INT64_MAX), TStreamValue::Integer(INT64_MIN),
        TStreamValue::Extended(0.05292L), TStreamValue::Extended(28.5714285714286L), TStreamValue::Extended(-0.0L),
        TStreamValue::Extended(TExtended80::Make(false, 0x7FFE, ~uint64_t(0))),
        TStreamValue::Extended(TExtended80::Make(true, 0, 1)), TStreamValue::Extended(TExtended80::Infinity(false)),
        TStreamValue::Extended(TExtended80::NaN(true)),
        TStreamValue::Single(std::numeric_limits<float>::denorm_min()), TStreamValue::Single(-3.4e38f),
        TStreamValue::Single(std::numeric_limits<float>::quiet_NaN()),
        TStreamValue::Currency(INT64_MIN), TStreamValue::Currency(1), TStreamValue::Currency(-123456789),
        TStreamValue::Date(0.1), TStreamValue::Date(-HUGE_VAL), TStreamValue::Date(std::numeric_limits<double>::max()),
        TStreamValue::String(""), TStreamValue::String(allBytes.substr(0, 200)), TStreamValue::String(allBytes),
        TStreamValue::StringOfType(TValueType::vaUTF8String, allBytes), TStreamValue::WideString(wide),
        TStreamValue::WideString(u""), TStreamValue::Ident("iForma.strona_1"), TStreamValue::Binary(allBytes),
        TStreamValue::Set({}), TStreamValue::Set({"fsBold", "_x9"}), TStreamValue::List({}),
        TStreamValue::List({TStreamValue::List({TStreamValue::Nil()}), TStreamValue::Binary("")}),
        TStreamValue::Collection({}), TStreamValue::Collection({item, TCollectionItem()}),
    };
    TStreamObject root;
    root.ClassName = "TiForma";
    root.Name = "iForma";
    // The counter gives each property a distinct name: Value0, Value1 and so on.
    int index = 0;
    for (const TStreamValue& value : values)
        root.Properties.push_back({"Value" + std::to_string(index++), value, {}});
    TStreamObject child;
    child.ClassName = "TiPage";
    child.Flags = ffInline | ffChildPos;
    // 300 lies outside int8's range, so the child position is written with an int16 tag.
    child.ChildPos = TStreamValue::Integer(300);
    root.Children = {child, child};
    // The second child keeps only ffInherited, so it carries no child position while the first one
    // does.
    root.Children[1].Flags = ffInherited;
    return root;
}

} // namespace

TEST(RoundTrip, BinaryToTextToBinaryGivesTheSameBytes)
{
    const std::string bytes = ObjectStreamBytes(EveryKind());
    const std::string text = StreamBinaryToText(bytes, "TIFORMA");
    EXPECT_EQ(StreamTextToBinary(text, "forma.txt"), bytes);
    // The text form is stable: written again, it does not change.
    EXPECT_EQ(StreamBinaryToText(StreamTextToBinary(text, "forma.txt"), "TIFORMA"), text);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    // The text is plain ASCII with LF line breaks. Every other byte, including the 256 bytes
    // above, must appear as an escape such as #13.
    for (char c : text)
        ASSERT_TRUE(c == '\n' || (c >= 32 && c < 127)) << static_cast<int>(c);
}

TEST(RoundTrip, WiderTagsComeBackAsTheSameValuesInTheWritersTags)
{
    TStreamObject object;
    object.ClassName = "TX";
    // HasPrefix without flags has no spelling in text, so it comes back false.
    object.HasPrefix = true; // a prefix byte without flags
    object.Properties = {
        {"A", TStreamValue::IntegerOfType(TValueType::vaInt16, 5), {}},
        {"B", TStreamValue::IntegerOfType(TValueType::vaInt64, -70000), {}},
        {"C", TStreamValue::StringOfType(TValueType::vaLString, "krótki"), {}},
        {"D", TStreamValue::Extended(TExtended80::Make(false, 0x3FFF, 0x4000000000000000)), {}}, // unnormal 0.5
        {"E", TStreamValue::SingleBits(0x7FC00001), {}}, // a NaN with a payload
    };
    const TStreamObject back = ReadObjectText(WriteObjectText(object), "text");
    EXPECT_FALSE(back.HasPrefix);
    ASSERT_EQ(back.Properties.size(), object.Properties.size());
    // Int16 5 comes back as int8, int64 -70000 as int32, and the short vaLString as vaString.
    EXPECT_EQ(back.Properties[0].Value.Type(), TValueType::vaInt8);
    EXPECT_EQ(back.Properties[1].Value.Type(), TValueType::vaInt32);
    EXPECT_EQ(back.Properties[2].Value.Type(), TValueType::vaString);
    for (size_t i = 0; i < object.Properties.size(); ++i) {
        const TStreamValue& before = object.Properties[i].Value;
        const TStreamValue& after = back.Properties[i].Value;
        EXPECT_EQ(after.AsInteger(), before.AsInteger());
        EXPECT_EQ(after.Text(), before.Text());
        // A NaN never compares equal, even to itself, so NaN values are checked with isnan rather
        // than EXPECT_EQ.
        if (std::isnan(before.AsFloat()))
            EXPECT_TRUE(std::isnan(after.AsFloat()));
        else
            EXPECT_EQ(after.AsFloat(), before.AsFloat());
    }
}

TEST(RoundTrip, WholeStreamConversionsRefuseLeftovers)
{
    const std::string bytes = ObjectStreamBytes(EveryKind());
    try {
        StreamBinaryToText(bytes + "x", "TIFORMA");
        FAIL() << "converted a stream with trailing bytes";
    } catch (const EStreamFormatError& error) {
        // The reported byte equals bytes.size(), which is the position of the first leftover byte.
        EXPECT_EQ(error.Message(), "TIFORMA: end of stream expected at byte " + std::to_string(bytes.size()));
    }
    EXPECT_THROW(StreamTextToBinary("object A\nend\nobject B\nend\n", "t"), EStreamFormatError);
    // Text holding two objects, and text holding none, are both refused because the conversion
    // needs exactly one object.
    EXPECT_THROW(StreamTextToBinary("", "t"), EStreamFormatError);
}
