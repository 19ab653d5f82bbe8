// The MP3 stream: our decoder library "link1.i" (built beside the program)
// over any bytes, read through, sought back and read again.

#include "core/Exceptions.h"
#include "core/Files.h"
#include "media/MixerStreamMp3.h"
#include "media/Mp3Library.h"

#include <cstdint>
#include <vector>

namespace {

// At most this much decoded sound is read per input: some inputs decode to
// very long silences.
constexpr int64_t MaxDecodedBytes = 176400 * 12;

void ReadSome(TiMixerStreamMp3& stream, int64_t limit)
{
    std::vector<uint8_t> piece(32768 + 3);
    for (int64_t total = 0; total < limit;) {
        const int64_t read = stream.Read(piece.data(), static_cast<int64_t>(piece.size()));
        if (read <= 0)
            break;
        total += read;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    LoadMp3Library(ExtractFilePath(ProgramFileName()) + "..\\title\\");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> copy(data, data + size); // the decoder reads it in place
    try {
        TiMixerStreamMp3 stream(copy.data(), static_cast<int64_t>(copy.size()));
        ReadSome(stream, MaxDecodedBytes);
        stream.Seek(stream.Size() / 2 + 1, TSeekOrigin::soBeginning);
        ReadSome(stream, MaxDecodedBytes / 4);
        stream.Seek(100, TSeekOrigin::soEnd);
        ReadSome(stream, 4096);
    } catch (const Exception&) {
    }
    return 0;
}
