#pragma once
// Names of enumeration values as the component streams write them
// ("rOriginal", "tsTime"). An enumeration becomes streamable by declaring its
// names once, next to it:
//
//     enum class TiResolution { rOriginal, r640x480, r800x600, r1024x768 };
//     HEARTH_ENUM_NAMES(TiResolution, "rOriginal", "r640x480", "r800x600", "r1024x768");

#include <string>
#include <string_view>

template <class E>
struct TEnumNames; // specialised by HEARTH_ENUM_NAMES

template <class E, class = void>
struct THasEnumNames {
    static constexpr bool value = false;
};
template <class E>
struct THasEnumNames<E, decltype(void(TEnumNames<E>::Names))> {
    static constexpr bool value = true;
};

#define HEARTH_ENUM_NAMES(Enum, ...)                                                       \
    template <>                                                                            \
    struct TEnumNames<Enum> {                                                              \
        static constexpr const char* Names[] = {__VA_ARGS__};                              \
        static constexpr int Count = static_cast<int>(sizeof(Names) / sizeof(Names[0])); \
    }

// The list of names of one enumeration, without its type.
struct TEnumInfo {
    const char* const* Names;
    int Count;

    // The ordinal of a name (letter case ignored), or -1.
    int ValueOf(std::string_view name) const;
    // The name of an ordinal, or empty when out of range.
    std::string NameOf(int value) const;

    template <class E>
    static const TEnumInfo& Of()
    {
        static const TEnumInfo info{TEnumNames<E>::Names, TEnumNames<E>::Count};
        return info;
    }
};
