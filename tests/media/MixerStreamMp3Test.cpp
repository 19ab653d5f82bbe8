/*
 * Tests the MP3 mixer stream and the loading of its decoder library. Each test first unloads any
 * library in place and loads it afresh from the build's title folder, then unloads it at the end,
 * so no test sees a library that another test left behind. Streams are built over test MP3 files
 * held in memory. ReadToEnd drains a stream in fixed pieces, and Samples reads the bytes back as
 * 16-bit samples for level checks with Peak and Channel. libraryError reports one load attempt
 * either as the exception text or as whether a library ended up loaded.
 */
#include "MediaTestSupport.h"

#include "core/Exceptions.h"
#include "core/Files.h"
#include "media/MixerStreamMp3.h"
#include "media/Mp3Library.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <dlfcn.h>
#include <filesystem>
#include <mpg123.h>

namespace {

class MixerStreamMp3Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        UnloadMp3Library();
        LoadMp3Library(Mp3LibraryFolder());
        // An assertion here stops the test before its body runs when the library is missing.
        ASSERT_TRUE(Mp3Library()) << "link1.i not found in " << Mp3LibraryFolder();
    }
    void TearDown() override { UnloadMp3Library(); }

    // Every byte the stream gives, read in pieces of the given size.
    static std::string ReadToEnd(TiMixerStream& stream, int piece = 10000)
    {
        std::string all;
        std::string buffer(static_cast<size_t>(piece), '\0');
        // Read returns the count of bytes given and zero ends the loop; only those n bytes are
        // appended, so a short last piece adds none of the buffer's older bytes.
        while (const int64_t n = stream.Read(buffer.data(), piece))
            all.append(buffer, 0, static_cast<size_t>(n));
        return all;
    }

    static std::vector<int16_t> Samples(const std::string& bytes)
    {
        // Two bytes make one sample, and an odd last byte is dropped by the division.
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }

    std::string libraryError(const std::string& folder)
    {
        // Unloading first makes the result depend only on this folder.
        UnloadMp3Library();
        try {
            LoadMp3Library(folder);
        } catch (const Exception& error) {
            return error.what();
        }
        return Mp3Library() ? "loaded" : "not loaded";
    }
};

} // namespace

TEST_F(MixerStreamMp3Test, DecodesToCdFormatWithTheWholeLength)
{
    const std::string mp3 = MediaTestFile("tone_44k_stereo.mp3");
    TiMixerStreamMp3 stream(reinterpret_cast<const uint8_t*>(mp3.data()), static_cast<int64_t>(mp3.size()));
    EXPECT_EQ(stream.Format(), SoundOutputFormat);
    const std::string all = ReadToEnd(stream, 4 * 1000 + 3); // pieces of whole frames only
    // 44100 frames of two 16-bit channels make 176400 bytes, and the read of 4003-byte pieces
    // still sums to exactly that.
    EXPECT_EQ(all.size(), 44100u * 4);                     // one second, encoder delay trimmed
    EXPECT_EQ(stream.Size(), 44100 * 4);
    const auto samples = Samples(all);
    // The tone's left channel peaks near 16000 and its right near 8000; the tolerances allow for
    // lossy coding.
    EXPECT_NEAR(Peak(Channel(samples, 0)), 16000, 1200);
    EXPECT_NEAR(Peak(Channel(samples, 1)), 8000, 600);
}

TEST_F(MixerStreamMp3Test, MonoAtHalfRateIsConvertedToStereo)
{
    const std::string mp3 = MediaTestFile("tone_22k_mono.mp3");
    TiMixerStreamMp3 stream(reinterpret_cast<const uint8_t*>(mp3.data()), static_cast<int64_t>(mp3.size()));
    const auto samples = Samples(ReadToEnd(stream));
    // About half a second: a file that needs converting keeps the encoder's
    // delay and padding (a few hundredths of a second).
    EXPECT_NEAR(static_cast<double>(samples.size()) / 2, 22050, 4410);
    // The mono signal is copied to both channels, so left and right must match sample for sample.
    EXPECT_EQ(Channel(samples, 0), Channel(samples, 1));
    EXPECT_NEAR(Peak(samples), 16000, 1200);
}

TEST_F(MixerStreamMp3Test, SizeGrowsWithDecodingAndSeekingBackRestarts)
{
    const std::string mp3 = MediaTestFile("tone_44k_stereo.mp3");
    TiMixerStreamMp3 stream(reinterpret_cast<const uint8_t*>(mp3.data()), static_cast<int64_t>(mp3.size()));
    const std::string all = ReadToEnd(stream);
    TiMixerStreamMp3 fresh(reinterpret_cast<const uint8_t*>(mp3.data()), static_cast<int64_t>(mp3.size()));
    // Before any read, a fresh stream already reports a positive size that is no more than the
    // full length, as the size grows with decoding.
    EXPECT_GT(fresh.Size(), 0);
    EXPECT_LE(fresh.Size(), static_cast<int64_t>(all.size()));

    // Backwards: the decoder starts again and skips to the target.
    EXPECT_EQ(stream.Seek(22050 * 4 + 3, TSeekOrigin::soBeginning), 22050 * 4);
    // The target 88203 was rounded down to the frame boundary 88200, and reading on from there
    // gives exactly the bytes from 88200 onwards.
    EXPECT_EQ(ReadToEnd(stream), all.substr(22050 * 4));
    // Forwards from the current position, and past the end.
    EXPECT_EQ(stream.Seek(-4000, TSeekOrigin::soCurrent), 44100 * 4 - 4000);
    // 400 forward from 172400 gives 172800; the next target, 2^30, is clamped to the total size
    // 176400.
    EXPECT_EQ(stream.Seek(400, TSeekOrigin::soCurrent), 44100 * 4 - 3600);
    EXPECT_EQ(stream.Seek(1 << 30, TSeekOrigin::soBeginning), 44100 * 4);
    // From the end means the start; a negative target is 0.
    EXPECT_EQ(stream.Seek(-8, TSeekOrigin::soEnd), 0);
    EXPECT_EQ(stream.Seek(-8, TSeekOrigin::soBeginning), 0);
    EXPECT_EQ(ReadToEnd(stream), all);
}

TEST_F(MixerStreamMp3Test, DataThatIsNoMp3DecodesToNothing)
{
    // Five thousand bytes with no MP3 frames still open, but they decode to nothing and the size
    // stays zero.
    const std::string garbage(5000, 'x');
    TiMixerStreamMp3 stream(reinterpret_cast<const uint8_t*>(garbage.data()), static_cast<int64_t>(garbage.size()));
    EXPECT_EQ(ReadToEnd(stream), "");
    EXPECT_EQ(stream.Size(), 0);
    try {
        // A zero length is refused at construction, unlike the non-empty garbage above.
        TiMixerStreamMp3 empty(reinterpret_cast<const uint8_t*>(garbage.data()), 0);
        FAIL() << "opened an empty stream";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "MP3 decoder cannot open the stream");
    }
}

TEST_F(MixerStreamMp3Test, AnUnloadedLibraryStaysWithTheStreamsThatUseIt)
{
    const std::string mp3 = MediaTestFile("tone_44k_stereo.mp3");
    TiMixerStreamMp3 stream(reinterpret_cast<const uint8_t*>(mp3.data()), static_cast<int64_t>(mp3.size()));
    // The stream goes on decoding with the library it opened with after the global one is
    // unloaded; only a new stream needs a loaded library.
    UnloadMp3Library();
    EXPECT_FALSE(Mp3Library());
    EXPECT_EQ(ReadToEnd(stream).size(), 44100u * 4);
    try {
        TiMixerStreamMp3 other(reinterpret_cast<const uint8_t*>(mp3.data()), static_cast<int64_t>(mp3.size()));
        FAIL() << "decoded without a library";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "MP3 decoder library not loaded");
    }
}

TEST_F(MixerStreamMp3Test, LoadingTheLibraryReportsTheTitlesErrors)
{
    TempFolder folder;
    // TitlePath gives the temporary folder in the title form that LoadMp3Library takes.
    const std::string title = TitlePath(folder.Path().string());
    // No file: not an error, nothing loaded.
    EXPECT_EQ(libraryError(title), "not loaded");
    // A file that is no library.
    folder.Write("link1.i", "not a library");
    // With a trailing backslash the same file is found, and since it is no shared object the load
    // fails.
    EXPECT_EQ(libraryError(title + "\\"), "Can't find DLL.");
    // A library without the entry points: the decoder's own decoding library.
    Dl_info info{};
    // dladdr returns nonzero when the address lies in a loaded object, and dli_fname is that
    // object's path, to which link1.i is then linked.
    ASSERT_NE(::dladdr(reinterpret_cast<void*>(&mpg123_new), &info), 0);
    // The plain file is removed first, because create_symlink fails when the name already exists.
    std::filesystem::remove(folder.File("link1.i"));
    std::filesystem::create_symlink(info.dli_fname, folder.File("link1.i"));
    EXPECT_EQ(libraryError(title), "Can't find Mp3Init.");
    EXPECT_FALSE(Mp3Library());
    // The real one, found once; loading again keeps it.
    EXPECT_EQ(libraryError(Mp3LibraryFolder()), "loaded");
    const auto loaded = Mp3Library();
    LoadMp3Library(Mp3LibraryFolder());
    EXPECT_EQ(Mp3Library(), loaded);
}
