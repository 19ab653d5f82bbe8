#pragma once
// The frame sizes an MPEG-4 video bitstream announces, read from its video
// object layer headers before the bitstream reaches the decoder, so that a
// film whose frames would not fit its pictures is refused before the decoder
// reserves room for them.

#include <cstddef>
#include <cstdint>
#include <vector>

struct TiBitstreamFrameSize {
    int32_t Width = 0;
    int32_t Height = 0;
};

// The sizes of every rectangular video object layer header (start codes
// 00 00 01 20 to 00 00 01 2F) in data, in order; headers of other shapes
// announce no size. A header cut short reads on as if zeros followed data, as
// they do in the decoder's bitstream buffer.
std::vector<TiBitstreamFrameSize> BitstreamFrameSizes(const uint8_t* data, size_t length);
