#pragma once
// The document model of a component stream: an object record with its
// properties and children, and the values of the properties. Each value keeps
// the tag it was read with (an int16 holding 5 stays an int16) and where it
// started, so later errors can name the place. The builders below follow the
// writer's rules: the smallest integer tag, a long string only above 255 bytes.

#include "stream/Extended.h"
#include "stream/StreamErrors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The value tags of the binary form.
enum class TValueType : uint8_t {
    vaNull = 0,
    vaList = 1,
    vaInt8 = 2,
    vaInt16 = 3,
    vaInt32 = 4,
    vaExtended = 5,
    vaString = 6,
    vaIdent = 7,
    vaFalse = 8,
    vaTrue = 9,
    vaBinary = 10,
    vaSet = 11,
    vaLString = 12,
    vaNil = 13,
    vaCollection = 14,
    vaSingle = 15,
    vaCurrency = 16,
    vaDate = 17,
    vaWString = 18,
    vaInt64 = 19,
    vaUTF8String = 20,
};
constexpr int cLastValueType = 20;

// A short string (names, identifiers, set members, short string values)
// holds at most this many bytes.
constexpr size_t cShortStringLimit = 255;

// Objects, lists and collections nest at most this deep (the root object is
// level 1); readers refuse deeper input so that no stream can exhaust the stack.
constexpr int cMaxStreamDepth = 256;

// int8, int16 or int32: the tags of order values and child positions.
bool IsOrderType(TValueType type);

// The tag's name for messages: "int16", "long string", ...
std::string ValueTypeName(TValueType type);

struct TStreamProperty;
struct TCollectionItem;

class TStreamValue {
public:
    TStreamValue(); // null
    TStreamValue(const TStreamValue&);
    TStreamValue(TStreamValue&&) noexcept;
    TStreamValue& operator=(const TStreamValue&);
    TStreamValue& operator=(TStreamValue&&) noexcept;
    ~TStreamValue();

    // Building values. A value that its tag cannot hold raises EStreamFormatError.
    static TStreamValue Null();
    static TStreamValue Nil();
    static TStreamValue Boolean(bool value);
    // int8, int16 or int32, whichever is the smallest to hold the value; int64 beyond.
    static TStreamValue Integer(int64_t value);
    // One given integer tag: int8, int16, int32 or int64.
    static TStreamValue IntegerOfType(TValueType type, int64_t value);
    static TStreamValue Extended(long double value);
    static TStreamValue Extended(const TExtended80& value);
    static TStreamValue Single(float value);
    static TStreamValue SingleBits(uint32_t bits);
    // The amount × 10,000 as an integer (12.5 is 125000).
    static TStreamValue Currency(int64_t scaled);
    static TStreamValue Date(double value);
    static TStreamValue DateBits(uint64_t bits);
    // A short string up to 255 bytes, a long string above.
    static TStreamValue String(std::string text);
    // One given tag: string (at most 255 bytes), long string or UTF-8 string.
    static TStreamValue StringOfType(TValueType type, std::string text);
    static TStreamValue WideString(std::u16string text);
    // Enumeration values, references ("iForma.finish_vexo_www2"), handler names.
    static TStreamValue Ident(std::string name);
    static TStreamValue Binary(std::string bytes);
    // Member names of 1 to 255 bytes.
    static TStreamValue Set(std::vector<std::string> members);
    // Items of any kind but null (a null tag ends a list).
    static TStreamValue List(std::vector<TStreamValue> items);
    // A list of strings: the lines of a string list, a custom data block.
    static TStreamValue StringList(const std::vector<std::string>& lines);
    static TStreamValue Collection(std::vector<TCollectionItem> items);

    TValueType Type() const { return type_; }
    // Where the value's tag was read; nowhere for built values.
    const TStreamPlace& Place() const { return place_; }
    void SetPlace(const TStreamPlace& place) { place_ = place; }

    bool IsInteger() const; // int8, int16, int32, int64
    bool IsFloat() const;   // extended, single, currency, date
    bool IsString() const;  // string, long string, wide string, UTF-8 string
    bool IsBoolean() const; // false, true

    // Integer tags; currency gives its scaled integer; 0 for anything else.
    int64_t AsInteger() const;
    // Float tags (currency as its amount) and integer tags; 0 for anything else.
    long double AsFloat() const;
    bool AsBoolean() const { return type_ == TValueType::vaTrue; }
    // The raw 10 bytes of an extended value.
    const TExtended80& ExtendedBits() const { return extended_; }
    // The raw bits of a single (low 32 bits) or a date.
    uint64_t RawBits() const { return bits_; }
    // The bytes of a string, long string, UTF-8 string, identifier or binary value.
    const std::string& Text() const { return text_; }
    const std::u16string& WideText() const { return wide_; }
    const std::vector<std::string>& Members() const { return members_; }
    const std::vector<TStreamValue>& Items() const { return items_; }
    const std::vector<TCollectionItem>& CollectionItems() const { return collection_; }

    // Same tag and same payload; where they were read does not count.
    bool operator==(const TStreamValue& other) const;

private:
    explicit TStreamValue(TValueType type);

    TValueType type_ = TValueType::vaNull;
    TStreamPlace place_;
    int64_t integer_ = 0; // integer tags, currency
    uint64_t bits_ = 0;   // single, date
    TExtended80 extended_;
    std::string text_;
    std::u16string wide_;
    std::vector<std::string> members_;
    std::vector<TStreamValue> items_;
    std::vector<TCollectionItem> collection_;
};

struct TStreamProperty {
    // The path as written: "Left", "Effect.Bitmap.FileName", "Items.Strings".
    std::string Name;
    TStreamValue Value;
    // Where the property's name was read.
    TStreamPlace Place;

    // Same name and value; places do not count.
    bool operator==(const TStreamProperty& other) const;
};

struct TCollectionItem {
    // The item's order value, an int8, int16 or int32 value when present.
    std::optional<TStreamValue> Order;
    std::vector<TStreamProperty> Properties;
    TStreamPlace Place;

    bool operator==(const TCollectionItem& other) const;
};

// Flags of an object record's optional prefix byte.
enum TObjectFlag : uint8_t {
    ffInherited = 1,
    ffChildPos = 2,
    ffInline = 4,
};

struct TStreamObject {
    // The record started with a prefix byte (always written when Flags is
    // not zero). Absent in the title's streams.
    bool HasPrefix = false;
    uint8_t Flags = 0;
    // With ffChildPos: an int8, int16 or int32 value.
    TStreamValue ChildPos;
    std::string ClassName;
    // May be empty: "object TiActionAlpha".
    std::string Name;
    std::vector<TStreamProperty> Properties;
    std::vector<TStreamObject> Children;
    // Where the record (its prefix or class name, or the word object) starts.
    TStreamPlace Place;

    // The first property with this path (ASCII letter case ignored), or nothing.
    const TStreamProperty* FindProperty(std::string_view name) const;

    // Same content; places do not count.
    bool operator==(const TStreamObject& other) const;
};
