/*
 * Tests the WAV mixer stream against files that MakeWav and Chunk assemble in memory, some of them
 * edited byte by byte afterwards to spoil one field. OpenError opens a fresh stream over the bytes
 * and turns the outcome into a string: the exception text, or "opened". That lets one table cover
 * many bad files. ReadAllText returns the whole data chunk through ReadAll as text. The tests
 * cover chunk scanning, clamping of the data size and of seeks to whole frames, and the rule that
 * Open must come before Read.
 */
#include "MediaTestSupport.h"

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "media/MixerStreamWave.h"

#include <gtest/gtest.h>

namespace {

std::string OpenError(const std::string& bytes)
{
    TMemoryStream stream(bytes);
    TiMixerStreamWave wave;
    try {
        wave.Open(stream);
    } catch (const Exception& error) {
        return error.what();
    }
    return "opened";
}

std::string ReadAllText(TiMixerStreamWave& wave)
{
    const auto data = wave.ReadAll();
    return std::string(data.begin(), data.end());
}

} // namespace

TEST(MixerStreamWave, FindsFormatAndDataAmongOtherChunks)
{
    const TSoundFormat mono8{1, 22050, 8};
    // An odd-sized chunk is followed by its pad byte; the reader must skip it.
    const std::string bytes = "junk" + MakeWav(mono8, "abcde", Chunk("LIST", "odd") + Chunk("fact", "1234"));
    // One 8-bit channel makes one-byte frames, so every byte offset here is a whole frame.
    TMemoryStream stream(bytes);
    stream.SetPosition(4); // the WAV starts where the stream stands
    TiMixerStreamWave wave(stream);
    EXPECT_EQ(wave.Format(), mono8);
    // The size is the five data bytes; the LIST chunk with its pad byte and the fact chunk are
    // skipped over.
    EXPECT_EQ(wave.Size(), 5);
    char piece[3] = {};
    wave.Seek(1, TSeekOrigin::soBeginning);
    EXPECT_EQ(wave.Read(piece, 3), 3);
    EXPECT_EQ(std::string(piece, 3), "bcd");
    EXPECT_EQ(wave.Read(piece, 3), 1); // up to the end of the data only
    // ReadAll returns the whole data even though the position now stands at its end.
    EXPECT_EQ(ReadAllText(wave), "abcde");
}

TEST(MixerStreamWave, DataIsKeptToWhatTheFileHoldsInWholeFrames)
{
    // The data chunk claims 1000 bytes; 7 follow, of which 4 make whole frames.
    std::string bytes = MakeWav(SoundOutputFormat, "1234567");
    // MakeWav padded the odd 7-byte body with a zero; dropping that byte leaves the file ending
    // right at the data.
    bytes.pop_back(); // no pad byte: the file ends with the data
    const size_t sizeField = bytes.find("data") + 4;
    // Writes 1000 (0x03E8) low byte first into the data chunk's size field; its two high bytes are
    // already zero from the real size of 7.
    bytes[sizeField] = static_cast<char>(0xE8);
    bytes[sizeField + 1] = 0x03;
    TMemoryStream stream(bytes);
    TiMixerStreamWave wave(stream);
    // Seven bytes remain, and four-byte stereo frames leave one whole frame, 4 bytes.
    EXPECT_EQ(wave.Size(), 4);
    EXPECT_EQ(ReadAllText(wave), "1234");
}

TEST(MixerStreamWave, SeeksStayInsideTheDataOnWholeFrames)
{
    // Ten frames of four bytes give 40 data bytes.
    TMemoryStream stream(StereoWav(Ramp(10)));
    TiMixerStreamWave wave(stream);
    // Seeks run in order: 6 rounds down to 4; -100 clamps to 0; 4 before the end is 36; past the
    // end clamps to 40; then 9 back from 40 is 31, rounded down to 28.
    struct Case {
        int64_t offset;
        TSeekOrigin origin;
        int64_t expected;
    } cases[] = {{6, TSeekOrigin::soBeginning, 4}, {-100, TSeekOrigin::soBeginning, 0},
                 {-4, TSeekOrigin::soEnd, 36},     {100, TSeekOrigin::soEnd, 40},
                 {-9, TSeekOrigin::soCurrent, 28}};
    for (const Case& c : cases)
        EXPECT_EQ(wave.Seek(c.offset, c.origin), c.expected) << c.offset;
}

TEST(MixerStreamWave, BadFilesGiveTheirErrors)
{
    const std::string pcm = MakeWav(SoundOutputFormat, "abcd");
    std::string shortFormat = pcm;
    // The byte after "fmt " is the low byte of the chunk size; 14 makes the format body shorter
    // than its 16 bytes.
    shortFormat[pcm.find("fmt ") + 4] = 14;
    std::string alaw = pcm;
    // Eight bytes after "fmt " is the format tag, and 6 is the WAV tag for A-law.
    alaw[pcm.find("fmt ") + 8] = 6;
    std::string noWave = pcm;
    // Offset 8 holds the WAVE tag, after "RIFF" and the four-byte size.
    noWave.replace(8, 4, "WAVX");
    struct Case {
        const char* name;
        std::string bytes;
        const char* error;
    } cases[] = {
        {"empty", "", "Wave is invalid"},
        {"short header", std::string("RIFF\4\0\0\0WAV", 11), "Wave is invalid"},
        {"not RIFF", "RIFX" + pcm.substr(4), "Wave is invalid"},
        {"no WAVE tag", noWave, "Wave is invalid"},
        {"format chunk too short", shortFormat, "Wave is invalid"},
        {"A-law", alaw, "Unsupported sound format"},
        {"good", pcm, "opened"},
        {"header only", std::string("RIFF\4\0\0\0WAVE", 12), "opened"},
    };
    // A RIFF header with the WAVE tag and no chunks still opens, while 11 bytes, one short of that
    // header, do not.
    for (const Case& c : cases)
        EXPECT_EQ(OpenError(c.bytes), c.error) << c.name;
}

TEST(MixerStreamWave, OpensOnceAndReadsOnlyWhenOpen)
{
    TMemoryStream stream(StereoWav(Ramp(2)));
    TiMixerStreamWave wave;
    char byte = 0;
    try {
        // Read before Open throws rather than returning zero bytes.
        wave.Read(&byte, 1);
        FAIL() << "read while closed";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Stream not opened");
    }
    wave.Open(stream);
    try {
        // A second Open on the same object throws even though the stream is a valid one.
        wave.Open(stream);
        FAIL() << "opened twice";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "Stream is already open");
    }
}
