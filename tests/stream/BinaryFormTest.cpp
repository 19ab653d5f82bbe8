/*
 * Tests the binary object-stream reader and writer against hand-built byte fixtures. Most tests
 * read bytes through ReadObjectStream and compare the resulting TStreamObject, or build an object,
 * write it with ObjectStreamBytes and check the exact bytes. Many do both, so the two directions
 * are shown to agree byte for byte. Failures surface as EStreamFormatError, whose message joins
 * the stream name, the problem and the byte where it was found. ErrorOf turns that exception into
 * a string so table-driven cases can compare whole messages. Fixtures are spelled out with the
 * Bytes, Short, Little and StreamWithValue helpers from StreamTestSupport.h.
 */
#include "stream/BinaryReader.h"
#include "stream/BinaryWriter.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads one whole object stream named "TIFORMA". That name is why every expected error message in
// this file begins with "TIFORMA:".
TStreamObject ReadBytes(const std::string& bytes)
{
    TMemoryStream stream(bytes);
    return ReadObjectStream(stream, "TIFORMA");
}

// Returns the message of the EStreamFormatError thrown while reading, or "no error" when reading
// succeeds. A case that should fail but reads cleanly therefore fails the string comparison
// instead of ending the test early. Exceptions of any other type still propagate.
std::string ErrorOf(const std::string& bytes)
{
    try {
        ReadBytes(bytes);
    } catch (const EStreamFormatError& error) {
        return error.what();
    }
    return "no error";
}

// Copies the in-memory bytes of value into a string of exactly sizeof value bytes. The float and
// double payloads below use it, since their bit patterns are awkward to spell out by hand.
template <typename T>
std::string Raw(T value)
{
    std::string bytes(sizeof value, '\0');
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

} // namespace

TEST(BinaryForm, ReadsEveryTagAndWritesTheSameBytes)
{
    // Each case pairs the bytes of one value, tag first, with the value the reader must produce;
    // tags 0 through 20 each appear once or more. For example, {3, 0x10, 0x27} is tag 3 followed
    // by the little-endian 0x2710, which is 10000. {3, 5, 0} shows that an int16 holding 5 keeps
    // its int16 type instead of being narrowed, so writing it gives the same three bytes back. In
    // tag 18 the length 2 counts 16-bit units: 'a',0 and then 0x41,0x01, which is U+0141.
    const std::pair<std::string, TStreamValue> cases[] = {
        {Bytes({0}), TStreamValue::Null()},
        {Bytes({1, 6, 1, 'a', 0}), TStreamValue::StringList({"a"})},
        {Bytes({2, 0x9C}), TStreamValue::Integer(-100)},
        {Bytes({3, 0x10, 0x27}), TStreamValue::Integer(10000)},
        {Bytes({3, 5, 0}), TStreamValue::IntegerOfType(TValueType::vaInt16, 5)},
        {Bytes({4, 0x40, 0x9C, 0, 0}), TStreamValue::Integer(40000)},
        {Bytes({5}) + Little(0x8000000000000000, 8) + Bytes({0xFF, 0x3F}), TStreamValue::Extended(1.0L)},
        {Bytes({6}) + Short("hi"), TStreamValue::String("hi")},
        {Bytes({7}) + Short("tsTime"), TStreamValue::Ident("tsTime")},
        {Bytes({8}), TStreamValue::Boolean(false)},
        {Bytes({9}), TStreamValue::Boolean(true)},
        {Bytes({10, 3, 0, 0, 0, 1, 2, 3}), TStreamValue::Binary("\x01\x02\x03")},
        {Bytes({11}) + Short("fsBold") + Short("fsItalic") + Bytes({0}), TStreamValue::Set({"fsBold", "fsItalic"})},
        {Bytes({12, 3, 0, 0, 0, 'a', 'b', 'c'}), TStreamValue::StringOfType(TValueType::vaLString, "abc")},
        {Bytes({13}), TStreamValue::Nil()},
        {Bytes({14, 1}) + Short("X") + Bytes({2, 5, 0, 2, 3, 1, 0, 0}), TStreamValue::Collection(TwoItems())},
        {Bytes({15}) + Raw(1.5f), TStreamValue::Single(1.5f)},
        {Bytes({16}) + Little(125000, 8), TStreamValue::Currency(125000)},
        {Bytes({17}) + Raw(45000.5), TStreamValue::Date(45000.5)},
        {Bytes({18, 2, 0, 0, 0, 'a', 0, 0x41, 0x01}), TStreamValue::WideString(u"a\u0141")},
        {Bytes({19}) + Little(uint64_t(1) << 40, 8), TStreamValue::Integer(int64_t(1) << 40)},
        {Bytes({20, 2, 0, 0, 0, 0xC5, 0x81}), TStreamValue::StringOfType(TValueType::vaUTF8String, "\xC5\x81")},
    };
    // Each value is wrapped as property P of a root object of class TX, so every case reads a
    // complete stream.
    for (const auto& [valueBytes, expected] : cases) {
        const std::string bytes = StreamWithValue(valueBytes);
        const TStreamObject object = ReadBytes(bytes);
        ASSERT_EQ(object.Properties.size(), 1u);
        EXPECT_EQ(object.Properties[0].Value, expected) << ValueTypeName(expected.Type());
        // The value starts at byte 10: the "TPF0" signature takes 4 bytes, Short("TX") 3,
        // Short("") 1 and Short("P") 2, and 4+3+1+2 = 10.
        EXPECT_EQ(object.Properties[0].Value.Place(), TStreamPlace::Byte(10));
        // Writing the object back must reproduce the input exactly, which holds only if the reader
        // keeps each value's original tag.
        EXPECT_EQ(ObjectStreamBytes(object), bytes) << ValueTypeName(expected.Type());
    }
}

TEST(BinaryForm, CollectionItemsStartWithAListTag)
{
    // Without the list tag, the name length 3 of "Tag" would read as an int16 order value.
    TCollectionItem item;
    item.Properties.push_back({"Tag", TStreamValue::Integer(1), {}});
    const TStreamValue collection = TStreamValue::Collection({item});
    TStreamObject object;
    object.ClassName = "TX";
    object.Properties.push_back({"P", collection, {}});
    const std::string bytes = ObjectStreamBytes(object);
    // The expected bytes are tag 14, then list tag 1 opening the item, the name "Tag", int8 tag 2
    // with value 1, then 0 ending the item and 0 ending the collection.
    EXPECT_EQ(bytes, StreamWithValue(Bytes({14, 1}) + Short("Tag") + Bytes({2, 1, 0, 0})));
    EXPECT_EQ(ReadBytes(bytes).Properties[0].Value, collection);
}

TEST(BinaryForm, WriterPicksTheSmallestIntegerTag)
{
    // Boundaries are tested on both sides of each range: 127 still fits int8 while 128 needs
    // int16, -32768 fits int16 while 32768 needs int32, and INT32_MAX+1 needs int64.
    const std::pair<int64_t, TValueType> cases[] = {
        {-100, TValueType::vaInt8},         {-128, TValueType::vaInt8},
        {127, TValueType::vaInt8},          {128, TValueType::vaInt16},
        {-129, TValueType::vaInt16},        {10000, TValueType::vaInt16},
        {-32768, TValueType::vaInt16},      {32768, TValueType::vaInt32},
        {40000, TValueType::vaInt32},       {INT32_MIN, TValueType::vaInt32},
        {int64_t(INT32_MAX) + 1, TValueType::vaInt64}, {INT64_MIN, TValueType::vaInt64},
    };
    for (const auto& [value, type] : cases) {
        EXPECT_EQ(TStreamValue::Integer(value).Type(), type) << value;
        EXPECT_EQ(TStreamValue::Integer(value).AsInteger(), value);
    }
    // IntegerOfType throws when the value lies outside the requested type's range; 300 is outside
    // int8's -128..127.
    EXPECT_THROW(TStreamValue::IntegerOfType(TValueType::vaInt8, 300), EStreamFormatError);
}

TEST(BinaryForm, LongStringOnlyAbove255Bytes)
{
    // 255 bytes still fits the one-byte length of vaString. The 300-character text below is
    // longer, so it becomes vaLString, which has a four-byte length.
    EXPECT_EQ(TStreamValue::String(std::string(255, 'x')).Type(), TValueType::vaString);
    const std::string text = "Pierwsza linia\r\n" + std::string(300, 'x') + "\r\nostatnia";
    const TStreamValue value = TStreamValue::String(text);
    EXPECT_EQ(value.Type(), TValueType::vaLString);

    TStreamObject object;
    object.ClassName = "TiEffectText";
    object.Properties.push_back({"TextEdit.Strings", TStreamValue::List({value}), {}});
    const std::string bytes = ObjectStreamBytes(object);
    // Inside the list, the long string must appear as tag 12, then its length in four
    // little-endian bytes, then the raw text including the CR LF pairs.
    EXPECT_NE(bytes.find(Bytes({12}) + Little(text.size(), 4) + text), std::string::npos);
    EXPECT_EQ(ReadBytes(bytes).Properties[0].Value.Items()[0].Text(), text);
    // Forcing the short-string type onto 256 bytes throws, because a single length byte cannot
    // hold 256.
    EXPECT_THROW(TStreamValue::StringOfType(TValueType::vaString, std::string(256, 'x')), EStreamFormatError);
}

TEST(BinaryForm, ObjectsWithChildrenAndPrefixes)
{
    // Prefix 0xF3: inherited, with a child position (int8 7).
    const std::string bytes = "TPF0" + Bytes({0xF3, 2, 7}) + Short("TiPage") + Short("strona") + Short("Left") +
                              Bytes({2, 10, 0}) + Short("TiEffectImage") + Short("") + Bytes({0, 0}) +
                              Bytes({0xF0}) + Short("TiEffectText") + Short("napis") + Bytes({0, 0, 0});
    const TStreamObject root = ReadBytes(bytes);
    EXPECT_TRUE(root.HasPrefix);
    EXPECT_EQ(root.Flags, ffInherited | ffChildPos);
    EXPECT_EQ(root.ChildPos, TStreamValue::Integer(7));
    EXPECT_EQ(root.ClassName, "TiPage");
    EXPECT_EQ(root.Name, "strona");
    ASSERT_EQ(root.Children.size(), 2u);
    EXPECT_EQ(root.Children[0].ClassName, "TiEffectImage");
    EXPECT_EQ(root.Children[0].Name, "");
    // The first child starts at byte 29: 4 signature bytes, 3 prefix bytes, 7 for "TiPage", 7 for
    // "strona", 5 for "Left", then int8 tag, 10 and the 0 that ends the root's properties.
    EXPECT_EQ(root.Children[0].Place, TStreamPlace::Byte(29));
    EXPECT_TRUE(root.Children[1].HasPrefix);
    // The prefix 0xF0 carries no flags, yet HasPrefix records that it was present, so the writer
    // emits it again and the round trip below matches.
    EXPECT_EQ(root.Children[1].Flags, 0);
    EXPECT_EQ(ObjectStreamBytes(root), bytes);

    // A class name of 240 bytes or more looks like a prefix: the writer puts one in front.
    TStreamObject longName;
    longName.ClassName = std::string(240, 'T');
    const std::string written = ObjectStreamBytes(longName);
    EXPECT_EQ(written.substr(4, 2), Bytes({0xF0, 240}));
    // Reading back shows that the reader consumes the 0xF0 prefix and then takes the following 240
    // as a plain length.
    EXPECT_EQ(ReadBytes(written).ClassName, longName.ClassName);
}

TEST(BinaryForm, ReadsFromTheStreamPositionAndStopsAfterTheRecord)
{
    TMemoryStream stream("junk" + Short("TX") + Short("a") + Bytes({0, 0}) + "rest");
    // ReadObjectBinary starts at the stream's current position, here after 4 junk bytes, and
    // expects no "TPF0" signature.
    stream.SetPosition(4);
    EXPECT_EQ(ReadObjectBinary(stream, "S").Name, "a");
    // Reading stops right after the record: 4 junk bytes, 3 for "TX", 2 for "a" and 2 end bytes
    // give 11, leaving "rest" unread.
    EXPECT_EQ(stream.Position(), 11);

    // Tag 33 sits at byte 4+3+2+2 = 11, counted from the start of the stream, not from where
    // reading began.
    TMemoryStream bad("junk" + Short("TX") + Short("a") + Short("P") + Bytes({33}));
    bad.SetPosition(4);
    try {
        ReadObjectBinary(bad, "S");
        FAIL() << "read a bad tag";
    } catch (const EStreamFormatError& error) {
        // what() joins the stream name, the text and the place, while Place() and Text() return
        // the parts on their own.
        EXPECT_STREQ(error.what(), "S: unknown value tag 33 at byte 11");
        EXPECT_EQ(error.Place(), TStreamPlace::Byte(11));
        EXPECT_EQ(error.Text(), "unknown value tag 33");
    }
}

TEST(BinaryForm, MalformedStreamsNameThePlace)
{
    // "TP" is too short to hold a signature and gives the same message as a wrong one. A
    // zero-length class name fails at byte 4. In the tag 12 case, the length 0xFFFFFFFF is checked
    // against the bytes that remain before anything is read. The tag 18 length 3 counts 16-bit
    // units, so it needs 6 bytes where only 3 remain. In the collection case, byte 6 begins
    // neither a list-tagged item nor an order value. In the last case, the child position after
    // prefix 0xF2 has string tag 6 and is refused at byte 5.
    const std::pair<std::string, std::string> cases[] = {
        {"TPF1" + Short("TX") + Bytes({0, 0, 0}), "TIFORMA: signature \"TPF0\" expected at byte 0"},
        {"TP", "TIFORMA: signature \"TPF0\" expected at byte 0"},
        {StreamWithValue(Bytes({33})), "TIFORMA: unknown value tag 33 at byte 10"},
        {"TPF0" + Bytes({0, 0, 0, 0}), "TIFORMA: class name expected at byte 4"},
        {"TPF0" + Short("TX"), "TIFORMA: unexpected end of stream at byte 7"},
        {StreamWithValue(Bytes({12, 0xFF, 0xFF, 0xFF, 0xFF, 'a'})),
         "TIFORMA: length 4294967295 runs past the end of the stream at byte 11"},
        {StreamWithValue(Bytes({18, 3, 0, 0, 0, 'a', 0, 'b'})),
         "TIFORMA: length 3 runs past the end of the stream at byte 11"},
        {StreamWithValue(Bytes({14, 6}) + Short("x") + Bytes({0, 0})), "TIFORMA: collection item expected at byte 11"},
        {"TPF0" + Bytes({0xF2, 6, 1, 'x'}) + Short("TX") + Bytes({0, 0, 0}),
         "TIFORMA: child position must be an int8, int16 or int32 value at byte 5"},
    };
    for (const auto& [bytes, message] : cases)
        EXPECT_EQ(ErrorOf(bytes), message);
}

TEST(BinaryForm, EveryTruncationIsAnErrorNotACrash)
{
    TStreamObject root;
    root.ClassName = "TiForma";
    root.Name = "iForma";
    root.Properties.push_back({"Caption", TStreamValue::String("Dom"), {}});
    root.Properties.push_back({"Items", TStreamValue::List({TStreamValue::Integer(70000), TStreamValue::Set({"a"})}), {}});
    root.Properties.push_back({"Columns", TStreamValue::Collection(TwoItems()), {}});
    root.Properties.push_back({"Scale", TStreamValue::Extended(0.05292L), {}});
    TStreamObject child;
    child.ClassName = "TiPage";
    child.Properties.push_back({"Data", TStreamValue::Binary("abc"), {}});
    root.Children.push_back(child);
    const std::string bytes = ObjectStreamBytes(root);
    // Reading the full bytes first proves they form a valid stream. Each truncated read below can
    // then fail only because of the cut.
    ASSERT_EQ(ReadBytes(bytes), root);
    // Every length from 0 up to one byte short of the full stream must throw EStreamFormatError
    // and must not succeed.
    for (size_t size = 0; size < bytes.size(); ++size)
        EXPECT_THROW(ReadBytes(bytes.substr(0, size)), EStreamFormatError) << size;
}

TEST(BinaryForm, NestingIsBounded)
{
    // Builds count list tags (1) followed by count zero bytes, each zero closing one list, as the
    // value of P.
    const auto nestedLists = [](int count) {
        return StreamWithValue(std::string(static_cast<size_t>(count), '\x01') + std::string(static_cast<size_t>(count), '\0'));
    };
    // The root object is level 1, so 255 lists inside it reach the limit.
    EXPECT_NO_THROW(ReadBytes(nestedLists(cMaxStreamDepth - 1)));
    // The 256th list tag is the one refused. List tags start at byte 10, so it sits at byte 10 +
    // 255.
    EXPECT_EQ(ErrorOf(nestedLists(cMaxStreamDepth)),
              "TIFORMA: nesting deeper than 256 levels at byte " + std::to_string(10 + cMaxStreamDepth - 1));

    // Each "TX" record has an empty name and 0 ending its properties, so the next record becomes
    // its child and none is ever closed. The depth limit must also stop nesting made of objects.
    std::string deepObjects = "TPF0";
    for (int i = 0; i < 100000; ++i)
        deepObjects += Short("TX") + Bytes({0, 0});
    EXPECT_NE(ErrorOf(deepObjects).find("nesting deeper than 256 levels"), std::string::npos);
}

TEST(BinaryForm, WriterRefusesRecordsTheFormCannotHold)
{
    TStreamObject object;
    // A default object has an empty class name, which the writer refuses.
    EXPECT_THROW(ObjectStreamBytes(object), EStreamFormatError);
    object.ClassName = "TX";
    object.Properties.push_back({"", TStreamValue::Integer(1), TStreamPlace::Line(4)});
    try {
        ObjectStreamBytes(object, "forma.txt");
        FAIL() << "wrote a property without a name";
    } catch (const EStreamFormatError& error) {
        EXPECT_STREQ(error.what(), "forma.txt: line 4: property without a name");
    }
    // A 256-character name cannot fit in a one-byte length.
    object.Properties[0].Name = std::string(256, 'p');
    EXPECT_THROW(ObjectStreamBytes(object), EStreamFormatError);
    EXPECT_THROW(TStreamValue::Set({""}), EStreamFormatError);
    // Null is tag 0, the same byte that closes a list in nestedLists above, so a list cannot hold
    // it.
    EXPECT_THROW(TStreamValue::List({TStreamValue::Null()}), EStreamFormatError);
}
