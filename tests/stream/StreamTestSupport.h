#pragma once
// Helpers for the stream tests: binary fixtures written by hand, and
// readable failure output for the document model.

#include "stream/TextWriter.h"

#include <cstdint>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

inline std::string Bytes(std::initializer_list<int> values)
{
    std::string bytes;
    for (int value : values)
        bytes += static_cast<char>(value);
    return bytes;
}

// A short string: its length byte and its bytes.
inline std::string Short(const std::string& text)
{
    return static_cast<char>(text.size()) + text;
}

inline std::string Little(uint64_t value, int size)
{
    std::string bytes;
    for (int i = 0; i < size; ++i)
        bytes += static_cast<char>(value >> (8 * i));
    return bytes;
}

// A whole stream: a root object of class TX holding one property P.
inline std::string StreamWithValue(const std::string& valueBytes)
{
    return "TPF0" + Short("TX") + Short("") + Short("P") + valueBytes + std::string(2, '\0');
}

// A collection of two items: X = 5 without an order value, then order 3 with
// no properties.
inline std::vector<TCollectionItem> TwoItems()
{
    TCollectionItem first;
    first.Properties.push_back({"X", TStreamValue::Integer(5), {}});
    TCollectionItem second;
    second.Order = TStreamValue::Integer(3);
    return {first, second};
}

// Failures show objects and values in the text form where it can express them.
inline void PrintTo(const TStreamObject& object, std::ostream* out)
{
    try {
        *out << "\n" << WriteObjectText(object);
    } catch (const EStreamFormatError& error) {
        *out << "(object " << object.ClassName << ": " << error.what() << ")";
    }
}

inline void PrintTo(const TStreamValue& value, std::ostream* out)
{
    TStreamObject holder;
    holder.ClassName = "T";
    holder.Properties.push_back({"Value", value, {}});
    *out << ValueTypeName(value.Type()) << " ";
    PrintTo(holder, out);
}

inline void PrintTo(const TStreamPlace& place, std::ostream* out)
{
    *out << StreamErrorText("", place, "place");
}
