/*
 * Serialises a TStreamObject tree into the binary layout that BinaryReader parses. The bytes are
 * built in memory and given to the TStream only after the whole tree has been written, so a record
 * that raises EStreamFormatError leaves the stream untouched. Each object record is an optional
 * prefix, two short strings, properties ended by a zero byte, then children and another zero. Each
 * value is its own tag byte followed by a little-endian payload.
 */
#include "stream/BinaryWriter.h"

#include "stream/BinaryReader.h"

#include <cstring>
#include <limits>

namespace {

class TBinaryWriter {
public:
    explicit TBinaryWriter(const std::string& streamName) : streamName_(streamName) {}

    // Appending a const char* stops at the terminator, so exactly the four signature bytes are
    // added.
    void WriteSignature() { bytes_ += cStreamSignature; }
    void WriteObject(const TStreamObject& object);
    const std::string& Bytes() const { return bytes_; }

private:
    // The error carries the place recorded in the object, property or value being written.
    [[noreturn]] void Fail(const TStreamPlace& place, const std::string& text) const
    {
        throw EStreamFormatError(streamName_, place, text);
    }

    void WriteUnsigned(uint64_t value, int size);
    void WriteShortString(const std::string& text, const TStreamPlace& place, const char* what);
    void WriteCounted(const std::string& bytes, uint64_t count, const TStreamPlace& place);
    void WriteProperties(const std::vector<TStreamProperty>& properties);
    void WriteValue(const TStreamValue& value);
    void WritePayload(const TStreamValue& value);

    const std::string& streamName_;
    std::string bytes_;
};

// Class names this long start with the byte values of a prefix, so such a
// record always gets a prefix in front.
constexpr size_t cPrefixLikeLength = 0xF0;

void TBinaryWriter::WriteUnsigned(uint64_t value, int size)
{
    // Writes the low byte first and drops bits above size bytes; for example, 513 with a size of 2
    // gives 01 02.
    for (int i = 0; i < size; ++i)
        bytes_ += static_cast<char>(value >> (8 * i));
}

void TBinaryWriter::WriteShortString(const std::string& text, const TStreamPlace& place, const char* what)
{
    if (text.size() > cShortStringLimit)
        Fail(place, std::string(what) + " longer than 255 bytes");
    // The length fits in one byte because the limit was checked just before.
    bytes_ += static_cast<char>(text.size());
    bytes_ += text;
}

void TBinaryWriter::WriteCounted(const std::string& bytes, uint64_t count, const TStreamPlace& place)
{
    // count is in units, not bytes: a wide string passes its char16 count while bytes holds twice
    // as many.
    if (count > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        Fail(place, "value too long for the stream");
    WriteUnsigned(count, 4);
    bytes_ += bytes;
}

void TBinaryWriter::WriteObject(const TStreamObject& object)
{
    if (object.ClassName.empty())
        Fail(object.Place, "object without a class name");
    const bool childPos = (object.Flags & ffChildPos) != 0;
    // A 240-byte class name has the length byte 0xF0, which the reader would take as a prefix.
    // Such names therefore always get a prefix, as does any record that had one or has flags set.
    if (object.HasPrefix || object.Flags != 0 || object.ClassName.size() >= cPrefixLikeLength) {
        bytes_ += static_cast<char>(0xF0 | (object.Flags & 0x0F));
        if (childPos) {
            // The child position is checked against the same integer types the reader accepts, so
            // the output reads back.
            if (!IsOrderType(object.ChildPos.Type()))
                Fail(object.Place, "child position must be an int8, int16 or int32 value");
            WriteValue(object.ChildPos);
        }
    }
    WriteShortString(object.ClassName, object.Place, "class name");
    WriteShortString(object.Name, object.Place, "object name");
    WriteProperties(object.Properties);
    for (const TStreamObject& child : object.Children)
        WriteObject(child);
    // This closes the child list that follows the properties' own zero byte.
    bytes_ += '\0';
}

void TBinaryWriter::WriteProperties(const std::vector<TStreamProperty>& properties)
{
    for (const TStreamProperty& property : properties) {
        if (property.Name.empty())
            Fail(property.Place, "property without a name");
        WriteShortString(property.Name, property.Place, "property name");
        WriteValue(property.Value);
    }
    bytes_ += '\0';
}

void TBinaryWriter::WriteValue(const TStreamValue& value)
{
    // The tag is the value's own type, not one chosen from its size, so a stream that is read and
    // written again keeps its integer and string tags.
    bytes_ += static_cast<char>(value.Type());
    WritePayload(value);
}

void TBinaryWriter::WritePayload(const TStreamValue& value)
{
    switch (value.Type()) {
    case TValueType::vaNull:
    case TValueType::vaNil:
    case TValueType::vaFalse:
    case TValueType::vaTrue: return;
    // The integer is cut to the tag's width, so -1 as int8 is written as the single byte 0xFF.
    case TValueType::vaInt8: return WriteUnsigned(static_cast<uint64_t>(value.AsInteger()), 1);
    case TValueType::vaInt16: return WriteUnsigned(static_cast<uint64_t>(value.AsInteger()), 2);
    case TValueType::vaInt32: return WriteUnsigned(static_cast<uint64_t>(value.AsInteger()), 4);
    case TValueType::vaInt64:
    case TValueType::vaCurrency: return WriteUnsigned(static_cast<uint64_t>(value.AsInteger()), 8);
    case TValueType::vaSingle: return WriteUnsigned(value.RawBits(), 4);
    case TValueType::vaDate: return WriteUnsigned(value.RawBits(), 8);
    case TValueType::vaExtended:
        bytes_.append(reinterpret_cast<const char*>(value.ExtendedBits().Bytes.data()),
                      value.ExtendedBits().Bytes.size());
        return;
    case TValueType::vaString:
    case TValueType::vaIdent: return WriteShortString(value.Text(), value.Place(), "string");
    case TValueType::vaLString:
    case TValueType::vaUTF8String:
    case TValueType::vaBinary: return WriteCounted(value.Text(), value.Text().size(), value.Place());
    case TValueType::vaWString: {
        std::string bytes;
        for (char16_t unit : value.WideText()) {
            // Low byte then high, matching the reader's UTF-16 decoding.
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        return WriteCounted(bytes, value.WideText().size(), value.Place());
    }
    case TValueType::vaSet:
        for (const std::string& member : value.Members())
            WriteShortString(member, value.Place(), "set member");
        // The set's terminator is a zero length byte, the same as an empty short string.
        bytes_ += '\0';
        return;
    case TValueType::vaList:
        for (const TStreamValue& item : value.Items())
            WriteValue(item);
        bytes_ += '\0';
        return;
    case TValueType::vaCollection:
        for (const TCollectionItem& item : value.CollectionItems()) {
            // The order value is optional, but the vaList tag must always follow, so the reader
            // can tell an item's start from an order value.
            if (item.Order)
                WriteValue(*item.Order);
            bytes_ += static_cast<char>(TValueType::vaList);
            WriteProperties(item.Properties);
        }
        bytes_ += '\0';
        return;
    }
}

} // namespace

std::string ObjectStreamBytes(const TStreamObject& object, const std::string& streamName)
{
    TBinaryWriter writer(streamName);
    writer.WriteSignature();
    writer.WriteObject(object);
    // Unlike WriteObjectStream, this returns the bytes without touching any stream.
    return writer.Bytes();
}

void WriteObjectStream(TStream& stream, const TStreamObject& object, const std::string& streamName)
{
    const std::string bytes = ObjectStreamBytes(object, streamName);
    stream.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
}

void WriteObjectBinary(TStream& stream, const TStreamObject& object, const std::string& streamName)
{
    TBinaryWriter writer(streamName);
    writer.WriteObject(object);
    // No signature is written, so this pairs with ReadObjectBinary.
    stream.WriteBuffer(writer.Bytes().data(), static_cast<int64_t>(writer.Bytes().size()));
}
