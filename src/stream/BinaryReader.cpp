/*
 * Parses the binary form of a component stream into a TStreamObject tree. ReadRecord copies the
 * rest of the TStream into a byte string, TBinaryReader walks it with a single cursor, and the
 * stream is then repositioned just past the bytes used. ReadObject reads an optional prefix, the
 * class and object names and the properties, then child records up to a zero byte. ReadValue
 * dispatches on a tag byte, and lists and collections recurse. A shared depth counter, raised by
 * Enter and lowered by Leave around objects, lists and collections, bounds nesting, and every
 * error goes through Fail with an offset relative to the TStream.
 */
#include "stream/BinaryReader.h"

#include <cstring>

namespace {

class TBinaryReader {
public:
    // base is the TStream position of bytes[0], so PlaceAt can turn buffer indexes into stream
    // offsets.
    TBinaryReader(std::string bytes, int64_t base, const std::string& streamName)
        : bytes_(std::move(bytes)), base_(base), streamName_(streamName)
    {
    }

    void ReadSignature();
    TStreamObject ReadObject();
    size_t Consumed() const { return position_; }

private:
    [[noreturn]] void Fail(size_t at, const std::string& text) const;
    TStreamPlace PlaceAt(size_t at) const { return TStreamPlace::Byte(base_ + static_cast<int64_t>(at)); }
    void Enter(size_t at);
    void Leave() { --depth_; }

    void Need(uint64_t count) const;
    uint8_t ReadByte();
    uint8_t PeekByte() const;
    uint64_t ReadUnsigned(int size);
    std::string ReadBytes(uint64_t count);
    std::string ReadShortString();
    std::string ReadCountedBytes(int unitSize);

    TStreamValue ReadValue();
    TStreamValue ReadPayload(TValueType type, size_t at);
    TStreamValue ReadInteger(const std::string& what);
    std::vector<TStreamProperty> ReadProperties();
    std::vector<TStreamValue> ReadListItems();
    std::vector<std::string> ReadSetMembers();
    std::vector<TCollectionItem> ReadCollectionItems();

    std::string bytes_;
    int64_t base_;
    // Only a reference is held, so the name passed in must outlive the reader; ReadRecord's
    // parameter does.
    const std::string& streamName_;
    size_t position_ = 0;
    int depth_ = 0;
};

void TBinaryReader::Fail(size_t at, const std::string& text) const
{
    throw EStreamFormatError(streamName_, PlaceAt(at), text);
}

void TBinaryReader::Enter(size_t at)
{
    if (++depth_ > cMaxStreamDepth)
        Fail(at, "nesting deeper than " + std::to_string(cMaxStreamDepth) + " levels");
}

void TBinaryReader::Need(uint64_t count) const
{
    // Comparing with the remaining size instead of adding count to position_ means a huge count
    // cannot overflow. Every read goes through this check, so position_ never passes the end and
    // the subtraction cannot wrap.
    if (count > bytes_.size() - position_)
        Fail(position_, "unexpected end of stream");
}

uint8_t TBinaryReader::ReadByte()
{
    Need(1);
    return static_cast<uint8_t>(bytes_[position_++]);
}

uint8_t TBinaryReader::PeekByte() const
{
    Need(1);
    return static_cast<uint8_t>(bytes_[position_]);
}

uint64_t TBinaryReader::ReadUnsigned(int size)
{
    Need(static_cast<uint64_t>(size));
    uint64_t value = 0;
    // Little-endian: the loop starts at the highest byte, so bytes 01 02 give 0x0201 = 513.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<uint8_t>(bytes_[position_ + static_cast<size_t>(i)]);
    position_ += static_cast<size_t>(size);
    return value;
}

std::string TBinaryReader::ReadBytes(uint64_t count)
{
    Need(count);
    std::string result = bytes_.substr(position_, static_cast<size_t>(count));
    position_ += static_cast<size_t>(count);
    return result;
}

std::string TBinaryReader::ReadShortString()
{
    // One length byte, so a short string holds 0 to 255 bytes.
    return ReadBytes(ReadByte());
}

// A 4-byte count of units, then the units: long strings, binary, wide strings.
std::string TBinaryReader::ReadCountedBytes(int unitSize)
{
    const size_t at = position_;
    const uint64_t count = ReadUnsigned(4);
    // The whole length is checked before ReadBytes, so the error points at the count rather than
    // past it. A 32-bit count times a unit size of 2 fits easily in 64 bits; for example, a count
    // of 3 wide units needs 6 bytes.
    if (count * static_cast<uint64_t>(unitSize) > bytes_.size() - position_)
        Fail(at, "length " + std::to_string(count) + " runs past the end of the stream");
    return ReadBytes(count * static_cast<uint64_t>(unitSize));
}

void TBinaryReader::ReadSignature()
{
    // On a buffer shorter than four bytes, compare uses the shorter substring, which cannot match,
    // so short input fails here.
    if (bytes_.compare(0, 4, cStreamSignature) != 0)
        Fail(0, "signature \"TPF0\" expected");
    position_ = 4;
}

TStreamObject TBinaryReader::ReadObject()
{
    TStreamObject object;
    const size_t at = position_;
    object.Place = PlaceAt(at);
    Enter(at);
    // A class name is never 240 bytes or longer without a prefix before it,
    // so a byte 0xF0-0xFF here is the prefix.
    if ((PeekByte() & 0xF0) == 0xF0) {
        object.HasPrefix = true;
        object.Flags = ReadByte() & 0x0F;
        if ((object.Flags & ffChildPos) != 0)
            object.ChildPos = ReadInteger("child position");
    }
    const size_t classAt = position_;
    object.ClassName = ReadShortString();
    if (object.ClassName.empty())
        Fail(classAt, "class name expected");
    object.Name = ReadShortString();
    object.Properties = ReadProperties();
    // The record layout is prefix, class name, object name, properties and a zero byte, then child
    // records and a closing zero byte.
    while (PeekByte() != 0)
        object.Children.push_back(ReadObject());
    // This skips the zero terminator, which PeekByte has just shown to be there.
    ++position_;
    Leave();
    return object;
}

std::vector<TStreamProperty> TBinaryReader::ReadProperties()
{
    std::vector<TStreamProperty> properties;
    while (PeekByte() != 0) {
        TStreamProperty property;
        property.Place = PlaceAt(position_);
        property.Name = ReadShortString();
        property.Value = ReadValue();
        properties.push_back(std::move(property));
    }
    ++position_;
    return properties;
}

TStreamValue TBinaryReader::ReadValue()
{
    const size_t at = position_;
    const uint8_t tag = ReadByte();
    // Tags beyond the last known type are rejected before the cast, so ReadPayload receives only
    // tags that the enum defines.
    if (tag > cLastValueType)
        Fail(at, "unknown value tag " + std::to_string(tag));
    TStreamValue value = ReadPayload(static_cast<TValueType>(tag), at);
    // The value's place is the offset of its tag byte, not of its payload.
    value.SetPlace(PlaceAt(at));
    return value;
}

TStreamValue TBinaryReader::ReadInteger(const std::string& what)
{
    const size_t at = position_;
    // The whole value is read before its type is checked, so a non-integer value is consumed
    // before Fail reports it.
    TStreamValue value = ReadValue();
    if (!IsOrderType(value.Type()))
        Fail(at, what + " must be an int8, int16 or int32 value");
    return value;
}

TStreamValue TBinaryReader::ReadPayload(TValueType type, size_t at)
{
    switch (type) {
    case TValueType::vaNull: return TStreamValue::Null();
    case TValueType::vaNil: return TStreamValue::Nil();
    case TValueType::vaFalse: return TStreamValue::Boolean(false);
    case TValueType::vaTrue: return TStreamValue::Boolean(true);
    // The casts sign-extend, so a single byte 0xFF reads as -1.
    case TValueType::vaInt8: return TStreamValue::IntegerOfType(type, static_cast<int8_t>(ReadUnsigned(1)));
    case TValueType::vaInt16: return TStreamValue::IntegerOfType(type, static_cast<int16_t>(ReadUnsigned(2)));
    case TValueType::vaInt32: return TStreamValue::IntegerOfType(type, static_cast<int32_t>(ReadUnsigned(4)));
    case TValueType::vaInt64: return TStreamValue::IntegerOfType(type, static_cast<int64_t>(ReadUnsigned(8)));
    case TValueType::vaCurrency: return TStreamValue::Currency(static_cast<int64_t>(ReadUnsigned(8)));
    case TValueType::vaSingle: return TStreamValue::SingleBits(static_cast<uint32_t>(ReadUnsigned(4)));
    case TValueType::vaDate: return TStreamValue::DateBits(ReadUnsigned(8));
    case TValueType::vaExtended: {
        TExtended80 value;
        // ReadBytes checks the bounds, so the memcpy always has the full ten-byte buffer.
        const std::string bytes = ReadBytes(value.Bytes.size());
        std::memcpy(value.Bytes.data(), bytes.data(), value.Bytes.size());
        return TStreamValue::Extended(value);
    }
    case TValueType::vaString: return TStreamValue::StringOfType(type, ReadShortString());
    case TValueType::vaIdent: return TStreamValue::Ident(ReadShortString());
    case TValueType::vaLString:
    case TValueType::vaUTF8String: return TStreamValue::StringOfType(type, ReadCountedBytes(1));
    case TValueType::vaBinary: return TStreamValue::Binary(ReadCountedBytes(1));
    case TValueType::vaWString: {
        const std::string bytes = ReadCountedBytes(2);
        // Each UTF-16 unit is two bytes, low byte first; for example, 0x41 0x00 gives u'A'.
        std::u16string text(bytes.size() / 2, u'\0');
        for (size_t i = 0; i < text.size(); ++i)
            text[i] = static_cast<char16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                            (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
        return TStreamValue::WideString(std::move(text));
    }
    case TValueType::vaSet: return TStreamValue::Set(ReadSetMembers());
    case TValueType::vaList: {
        // Nesting errors for a list are reported at the list's tag byte.
        Enter(at);
        TStreamValue list = TStreamValue::List(ReadListItems());
        Leave();
        return list;
    }
    case TValueType::vaCollection: {
        Enter(at);
        TStreamValue collection = TStreamValue::Collection(ReadCollectionItems());
        Leave();
        return collection;
    }
    }
    // Fail never returns, so no return statement is needed after it.
    Fail(at, "unknown value tag " + std::to_string(static_cast<int>(type)));
}

std::vector<TStreamValue> TBinaryReader::ReadListItems()
{
    std::vector<TStreamValue> items;
    while (PeekByte() != 0)
        items.push_back(ReadValue());
    ++position_;
    return items;
}

std::vector<std::string> TBinaryReader::ReadSetMembers()
{
    std::vector<std::string> members;
    // A zero length byte ends the set.
    for (std::string member = ReadShortString(); !member.empty(); member = ReadShortString())
        members.push_back(std::move(member));
    return members;
}

// Each item: an optional order value, a list tag, properties up to a zero byte.
std::vector<TCollectionItem> TBinaryReader::ReadCollectionItems()
{
    std::vector<TCollectionItem> items;
    while (PeekByte() != 0) {
        TCollectionItem item;
        item.Place = PlaceAt(position_);
        // An order value is read only when the next byte is an int8, int16 or int32 tag. Otherwise
        // the item goes straight to its list tag.
        if (IsOrderType(static_cast<TValueType>(PeekByte())))
            item.Order = ReadInteger("collection item order");
        // The vaList tag is required. The item's properties then end with their own zero byte, and
        // the whole collection ends with one more.
        if (ReadByte() != static_cast<uint8_t>(TValueType::vaList))
            Fail(position_ - 1, "collection item expected");
        item.Properties = ReadProperties();
        items.push_back(std::move(item));
    }
    ++position_;
    return items;
}

TStreamObject ReadRecord(TStream& stream, const std::string& streamName, bool withSignature)
{
    const int64_t start = stream.Position();
    TBinaryReader reader(stream.ReadRest(), start, streamName);
    if (withSignature)
        reader.ReadSignature();
    TStreamObject object = reader.ReadObject();
    // Only the bytes the record used are consumed, so any trailing data stays in the stream for
    // the caller.
    stream.SetPosition(start + static_cast<int64_t>(reader.Consumed()));
    return object;
}

} // namespace

TStreamObject ReadObjectStream(TStream& stream, const std::string& streamName)
{
    return ReadRecord(stream, streamName, true);
}

TStreamObject ReadObjectBinary(TStream& stream, const std::string& streamName)
{
    return ReadRecord(stream, streamName, false);
}
