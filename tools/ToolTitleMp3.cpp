/*
 * Encodes interleaved 16-bit stereo samples into a constant-bitrate joint-stereo MP3 in memory
 * with LAME, then writes LAME's information frame over the stream's first bytes. Mp3EncoderName
 * names the library version, mode and quality constant the encoder uses.
 */
#include "ToolTitleMp3.h"

#include "ToolTitleAudio.h"
#include "ToolTitleErrors.h"

#include <lame/lame.h>

#include <memory>

namespace {

// LAME's "good quality, fast" setting: its best settings take twice as long
// for no difference one can hear in the title's calm music.
constexpr int cQuality = 3;

// The deleter for the unique_ptr, so lame_close runs on every return and throw below.
struct TLameClose {
    void operator()(lame_global_flags* flags) const { lame_close(flags); }
};

} // namespace

std::string Mp3EncoderName()
{
    return std::string("LAME ") + get_lame_version() + " joint stereo CBR, quality " + std::to_string(cQuality);
}

std::string EncodeMp3(const std::vector<int16_t>& interleaved, int kilobits, const std::string& where)
{
    const std::unique_ptr<lame_global_flags, TLameClose> lame(lame_init());
    if (!lame)
        throw ETitleError(where + ": the MP3 encoder cannot start");
    lame_set_in_samplerate(lame.get(), cTitleSampleRate);
    lame_set_out_samplerate(lame.get(), cTitleSampleRate);
    lame_set_num_channels(lame.get(), 2);
    lame_set_mode(lame.get(), JOINT_STEREO);
    lame_set_brate(lame.get(), kilobits);
    lame_set_quality(lame.get(), cQuality);
    // With this set, LAME reserves an empty first frame that the information frame replaces at the
    // end; the next line turns off automatic ID3 tags.
    lame_set_bWriteVbrTag(lame.get(), 1);
    lame_set_write_id3tag_automatic(lame.get(), 0);
    if (lame_init_params(lame.get()) < 0)
        throw ETitleError(where + ": the MP3 encoder does not take " + std::to_string(kilobits) + " kbit/s");

    // A frame is one left and one right sample; an odd sample count drops the last one.
    const int frames = static_cast<int>(interleaved.size() / 2);
    // LAME's worst case for one encode call is 1.25 bytes per frame plus 7200, with 16384 more for
    // the flush. For example, 44100 frames give 55125 + 7200 + 16384 = 78709 bytes.
    std::vector<unsigned char> buffer(static_cast<size_t>(frames) * 5 / 4 + 7200 + 16384);
    int size = lame_encode_buffer_interleaved(lame.get(), const_cast<short*>(interleaved.data()), frames, buffer.data(),
                                              static_cast<int>(buffer.size()));
    if (size < 0)
        throw ETitleError(where + ": MP3 encoding failed (" + std::to_string(size) + ")");
    const int flushed = lame_encode_flush(lame.get(), buffer.data() + size, static_cast<int>(buffer.size()) - size);
    if (flushed < 0)
        throw ETitleError(where + ": MP3 encoding failed (" + std::to_string(flushed) + ")");
    size += flushed;
    // The information frame, now that the encoder knows the whole stream,
    // replaces the empty one it put first.
    std::vector<unsigned char> info(8192);
    const size_t infoSize = lame_get_lametag_frame(lame.get(), info.data(), info.size());
    // The frame must fit within what was written, because it overwrites the stream's first bytes.
    if (infoSize == 0 || infoSize > static_cast<size_t>(size))
        throw ETitleError(where + ": the MP3 encoder gave no information frame");
    std::copy(info.begin(), info.begin() + static_cast<long>(infoSize), buffer.begin());
    return std::string(reinterpret_cast<const char*>(buffer.data()), static_cast<size_t>(size));
}
