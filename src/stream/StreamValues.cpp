/*
 * Builds and compares the values and objects of a component stream. Each factory sets the type tag
 * and fills the field its kind uses, checking that tag's limits first and throwing
 * EStreamFormatError otherwise. Single and date are kept as raw bits, extended as its 10 bytes and
 * currency as an integer scaled by 10^4, so what is read compares and writes back bit for bit.
 * Values, properties, collection items and objects compare field by field.
 */
#include "stream/StreamValues.h"

#include "core/CodePages.h"

#include <cstring>
#include <limits>

namespace {

// With an empty name and no place, the message is the text alone.
[[noreturn]] void Refuse(const std::string& text)
{
    throw EStreamFormatError("", {}, text);
}

template <typename Bits, typename Float>
Bits BitsOf(Float value)
{
    // Copying the bytes keeps every bit, including a NaN payload and the sign of zero.
    Bits bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

template <typename Float, typename Bits>
Float FloatOf(Bits bits)
{
    Float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

bool Fits(TValueType type, int64_t value)
{
    switch (type) {
    case TValueType::vaInt8: return value >= INT8_MIN && value <= INT8_MAX;
    case TValueType::vaInt16: return value >= INT16_MIN && value <= INT16_MAX;
    case TValueType::vaInt32: return value >= INT32_MIN && value <= INT32_MAX;
    // An int64 holds any int64_t. Every non-integer tag fails here, which IntegerOfType turns into
    // an error.
    case TValueType::vaInt64: return true;
    default: return false;
    }
}


} // namespace

bool IsOrderType(TValueType type)
{
    return type == TValueType::vaInt8 || type == TValueType::vaInt16 || type == TValueType::vaInt32;
}

std::string ValueTypeName(TValueType type)
{
    static const char* const names[] = {
        "null", "list", "int8", "int16", "int32", "extended", "string", "identifier", "false", "true",
        "binary", "set", "long string", "nil", "collection", "single", "currency", "date",
        "wide string", "int64", "UTF-8 string",
    };
    // Looks the name up by the enum's numeric value; anything past the table is named by its
    // number, as "tag 33".
    const auto index = static_cast<size_t>(type);
    return index < std::size(names) ? names[index] : "tag " + std::to_string(index);
}

TStreamValue::TStreamValue() = default;
TStreamValue::TStreamValue(const TStreamValue&) = default;
TStreamValue::TStreamValue(TStreamValue&&) noexcept = default;
TStreamValue& TStreamValue::operator=(const TStreamValue&) = default;
TStreamValue& TStreamValue::operator=(TStreamValue&&) noexcept = default;
TStreamValue::~TStreamValue() = default;

TStreamValue::TStreamValue(TValueType type) : type_(type) {}

TStreamValue TStreamValue::Null()
{
    return TStreamValue(TValueType::vaNull);
}

TStreamValue TStreamValue::Nil()
{
    return TStreamValue(TValueType::vaNil);
}

TStreamValue TStreamValue::Boolean(bool value)
{
    return TStreamValue(value ? TValueType::vaTrue : TValueType::vaFalse);
}

TStreamValue TStreamValue::Integer(int64_t value)
{
    // Picks the smallest tag that holds the value: 100 gives int8, 300 int16, 70000 int32 and
    // 5000000000 int64.
    for (TValueType type : {TValueType::vaInt8, TValueType::vaInt16, TValueType::vaInt32})
        if (Fits(type, value))
            return IntegerOfType(type, value);
    return IntegerOfType(TValueType::vaInt64, value);
}

TStreamValue TStreamValue::IntegerOfType(TValueType type, int64_t value)
{
    // An explicit tag keeps a value's stored width, but the value must fit it: 300 as int8 is
    // refused.
    if (!Fits(type, value))
        Refuse("value " + std::to_string(value) + " does not fit " + ValueTypeName(type));
    TStreamValue result(type);
    result.integer_ = value;
    return result;
}

TStreamValue TStreamValue::Extended(long double value)
{
    // Stored in the 80-bit form; ExtendedFromLongDouble rounds only where long double is wider.
    return Extended(ExtendedFromLongDouble(value));
}

TStreamValue TStreamValue::Extended(const TExtended80& value)
{
    TStreamValue result(TValueType::vaExtended);
    result.extended_ = value;
    return result;
}

TStreamValue TStreamValue::Single(float value)
{
    // Kept as bits so that a NaN payload or a negative zero survives unchanged.
    return SingleBits(BitsOf<uint32_t>(value));
}

TStreamValue TStreamValue::SingleBits(uint32_t bits)
{
    TStreamValue result(TValueType::vaSingle);
    result.bits_ = bits;
    return result;
}

// The caller passes the amount already multiplied by 10^4.
TStreamValue TStreamValue::Currency(int64_t scaled)
{
    TStreamValue result(TValueType::vaCurrency);
    result.integer_ = scaled;
    return result;
}

TStreamValue TStreamValue::Date(double value)
{
    return DateBits(BitsOf<uint64_t>(value));
}

TStreamValue TStreamValue::DateBits(uint64_t bits)
{
    TStreamValue result(TValueType::vaDate);
    result.bits_ = bits;
    return result;
}

TStreamValue TStreamValue::String(std::string text)
{
    // Text longer than cShortStringLimit bytes needs the long string tag; anything shorter takes
    // the short one.
    const TValueType type = text.size() > cShortStringLimit ? TValueType::vaLString : TValueType::vaString;
    return StringOfType(type, std::move(text));
}

TStreamValue TStreamValue::StringOfType(TValueType type, std::string text)
{
    // Wide strings have their own factory, so only the three byte-string tags are accepted here.
    if (type != TValueType::vaString && type != TValueType::vaLString && type != TValueType::vaUTF8String)
        Refuse(ValueTypeName(type) + " is not a string tag");
    if (type == TValueType::vaString && text.size() > cShortStringLimit)
        Refuse("string of " + std::to_string(text.size()) + " bytes is too long for a short string");
    TStreamValue result(type);
    result.text_ = std::move(text);
    return result;
}

TStreamValue TStreamValue::WideString(std::u16string text)
{
    TStreamValue result(TValueType::vaWString);
    result.wide_ = std::move(text);
    return result;
}

TStreamValue TStreamValue::Ident(std::string name)
{
    if (name.size() > cShortStringLimit)
        Refuse("identifier of " + std::to_string(name.size()) + " bytes is too long");
    TStreamValue result(TValueType::vaIdent);
    result.text_ = std::move(name);
    return result;
}

TStreamValue TStreamValue::Binary(std::string bytes)
{
    TStreamValue result(TValueType::vaBinary);
    result.text_ = std::move(bytes);
    return result;
}

TStreamValue TStreamValue::Set(std::vector<std::string> members)
{
    // Every member must be a name of 1 to cShortStringLimit bytes; an empty member is refused as
    // well.
    for (const std::string& member : members)
        if (member.empty() || member.size() > cShortStringLimit)
            Refuse("set member of " + std::to_string(member.size()) + " bytes");
    TStreamValue result(TValueType::vaSet);
    result.members_ = std::move(members);
    return result;
}

TStreamValue TStreamValue::List(std::vector<TStreamValue> items)
{
    for (const TStreamValue& item : items)
        if (item.Type() == TValueType::vaNull)
            Refuse("a list cannot hold a null value");
    TStreamValue result(TValueType::vaList);
    result.items_ = std::move(items);
    return result;
}

TStreamValue TStreamValue::StringList(const std::vector<std::string>& lines)
{
    std::vector<TStreamValue> items;
    items.reserve(lines.size());
    for (const std::string& line : lines)
        items.push_back(String(line));
    return List(std::move(items));
}

TStreamValue TStreamValue::Collection(std::vector<TCollectionItem> items)
{
    for (const TCollectionItem& item : items)
        if (item.Order && !IsOrderType(item.Order->Type()))
            Refuse("collection item order must be an int8, int16 or int32 value");
    TStreamValue result(TValueType::vaCollection);
    result.collection_ = std::move(items);
    return result;
}

bool TStreamValue::IsInteger() const
{
    return type_ == TValueType::vaInt8 || type_ == TValueType::vaInt16 || type_ == TValueType::vaInt32 ||
           type_ == TValueType::vaInt64;
}

bool TStreamValue::IsFloat() const
{
    return type_ == TValueType::vaExtended || type_ == TValueType::vaSingle || type_ == TValueType::vaCurrency ||
           type_ == TValueType::vaDate;
}

bool TStreamValue::IsString() const
{
    return type_ == TValueType::vaString || type_ == TValueType::vaLString || type_ == TValueType::vaWString ||
           type_ == TValueType::vaUTF8String;
}

bool TStreamValue::IsBoolean() const
{
    return type_ == TValueType::vaFalse || type_ == TValueType::vaTrue;
}

int64_t TStreamValue::AsInteger() const
{
    // Currency gives its scaled integer, so 12.3456 gives 123456; every other non-integer kind
    // gives 0.
    return IsInteger() || type_ == TValueType::vaCurrency ? integer_ : 0;
}

long double TStreamValue::AsFloat() const
{
    switch (type_) {
    case TValueType::vaExtended: return ExtendedToLongDouble(extended_);
    // Divides the scaled integer back down: 123456 gives 12.3456.
    case TValueType::vaCurrency: return static_cast<long double>(integer_) / 10000;
    case TValueType::vaSingle: return FloatOf<float>(static_cast<uint32_t>(bits_));
    case TValueType::vaDate: return FloatOf<double>(bits_);
    // Integers convert exactly within long double's precision; strings and other kinds give 0.
    default: return IsInteger() ? static_cast<long double>(integer_) : 0;
    }
}

bool TStreamValue::operator==(const TStreamValue& other) const
{
    // Every field is compared, not only the one the type uses.
    return type_ == other.type_ && integer_ == other.integer_ && bits_ == other.bits_ &&
           extended_ == other.extended_ && text_ == other.text_ && wide_ == other.wide_ &&
           members_ == other.members_ && items_ == other.items_ && collection_ == other.collection_;
}

bool TStreamProperty::operator==(const TStreamProperty& other) const
{
    return Name == other.Name && Value == other.Value;
}

bool TCollectionItem::operator==(const TCollectionItem& other) const
{
    return Order == other.Order && Properties == other.Properties;
}

const TStreamProperty* TStreamObject::FindProperty(std::string_view name) const
{
    // Names match regardless of ASCII case; the first match wins, and nullptr means none.
    for (const TStreamProperty& property : Properties)
        if (SameTextAscii(property.Name, std::string(name)))
            return &property;
    return nullptr;
}

bool TStreamObject::operator==(const TStreamObject& other) const
{
    // Flags always bring a prefix byte, so only a prefix without flags needs HasPrefix.
    const bool prefix = HasPrefix || Flags != 0;
    const bool otherPrefix = other.HasPrefix || other.Flags != 0;
    // An object with HasPrefix false but non-zero flags therefore equals one with HasPrefix set
    // and the same flags.
    return prefix == otherPrefix && Flags == other.Flags && ChildPos == other.ChildPos &&
           ClassName == other.ClassName && Name == other.Name && Properties == other.Properties &&
           Children == other.Children;
}
