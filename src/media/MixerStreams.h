#pragma once
// A decoded sound that a streaming player reads while it plays: PCM in a
// fixed format, with a size, a read position and seeking. TiMixerStreamWave
// reads a WAV, TiMixerStreamMp3 decodes an MP3.

#include "core/Objects.h"
#include "core/Streams.h"
#include "platform/SoundDevice.h"

#include <cstdint>

class TiMixerStream : public TObject {
public:
    virtual const TSoundFormat& Format() const = 0;
    // The size in bytes of the decoded sound, as far as it is known.
    virtual int64_t Size() = 0;
    // Reads up to count bytes from the position; 0 at the end.
    virtual int64_t Read(void* buffer, int64_t count) = 0;
    // Moves the position (bytes of decoded sound); returns the new position.
    virtual int64_t Seek(int64_t offset, TSeekOrigin origin) = 0;
};
