#pragma once
// The constants and integer encoding of the archive layout shared by the
// archive reader (iStorages) and writer (StorageWriters).

#include <cstdint>
#include <string_view>

namespace storage_format {

// The five bytes that end every archive.
constexpr std::string_view kMagic = "iData";
// Directory offset (4) followed by the magic.
constexpr int64_t kTrailerSize = 4 + 5;

// Signed 32-bit little-endian integers.
inline int32_t DecodeInt32(const uint8_t bytes[4])
{
    const uint32_t value = uint32_t{bytes[0]} | uint32_t{bytes[1]} << 8 | uint32_t{bytes[2]} << 16 |
                           uint32_t{bytes[3]} << 24;
    return static_cast<int32_t>(value);
}

inline void EncodeInt32(int32_t value, uint8_t bytes[4])
{
    const auto bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(bits >> (8 * i));
}

} // namespace storage_format
