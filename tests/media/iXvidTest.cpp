/*
 * Tests the XVID codec and the player on MPEG-4 films, which needs the codec library "link2.i"
 * from the build's folder. SetUp unloads and loads the library before each test and TearDown
 * unloads it, so every test starts from a loaded library whatever the previous test did. Most
 * tests share one 100 x 60 film of 40 smooth frames, with key frames at 0 and 30, encoded once and
 * copied where a test damages it. Pictures are compared by signal-to-noise ratio or largest byte
 * difference, since decoded frames only come close to their sources.
 */
#include "VideoTestSupport.h"

#include "core/ErrorText.h"
#include "core/Exceptions.h"
#include "core/Files.h"
#include "media/VideoBitstreamSizes.h"
#include "media/VideoCodecLibrary.h"
#include "media/iVideos.h"
#include "media/iXvid.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// A film is encoded once per test program: encoding is the slow part.
const std::string& Film100x60()
{
    // Initialised on first use only; the returned reference stays valid for the whole program.
    static const std::string film = [] {
        TFilmPlan plan;
        plan.Codec = "XVID";
        plan.Width = 100;
        plan.Height = 60;
        plan.Frames = 40;
        plan.KeyInterval = 30;
        plan.Picture = SmoothPicture;
        return MakeFilm(plan);
    }();
    return film;
}

class XvidTest : public ::testing::Test, protected FilmPlayer {
protected:
    void SetUp() override
    {
        // Unloading first means the load below really happens in this test.
        UnloadCodecLibrary();
        LoadCodecLibrary(CodecLibraryFolder());
        ASSERT_TRUE(CodecLibraryLoaded()) << "link2.i not found in " << CodecLibraryFolder();
    }
    void TearDown() override { UnloadCodecLibrary(); }

    // The colour bytes of every frame, decoded one after the other.
    std::vector<std::string> DecodeInOrder(int32_t width, int32_t height)
    {
        std::vector<std::string> frames;
        // Frames are decoded one after the other, never by a seek, so the result is the reference
        // for the seeking test.
        for (int32_t frame = 0; frame < decoder.VideoFrameCount(); ++frame) {
            decoder.SetVideoFrame(frame);
            while (decoder.FillAhead()) {
            }
            frames.push_back(ColorBytes(*decoder.CurrentPicture(), width, height));
        }
        return frames;
    }

    // Sets codec up as the player does, on the film in stream from frame 0.
    static void BeginDecoding(TiVideoCodecXVID& codec, TMemoryStream& stream, int32_t width, int32_t height)
    {
        // Puts the stream at frame 0's record, where the player starts decoding after opening.
        stream.SetPosition(KeyFrameRecordOffset(stream.Bytes(), 0));
        codec.SetStream(&stream);
        codec.SetVideoSizeX(width);
        codec.SetVideoSizeY(height);
        codec.DecodeBegin();
    }
};

} // namespace

TEST_F(XvidTest, LoadingTheLibraryReportsTheTitlesErrors)
{
    auto outcome = [](const std::string& folder) {
        UnloadCodecLibrary();
        const std::string error = ErrorText([&] { LoadCodecLibrary(folder); });
        // ErrorText gives "(no error)" when nothing was raised; the library's state then tells a
        // silent failure from a load.
        return error != "(no error)" ? error : CodecLibraryLoaded() ? "loaded" : "not loaded";
    };
    TempFolder folder;
    const std::string title = TitlePath(folder.Path().string());
    // An empty folder: a missing library is quietly not loaded.
    EXPECT_EQ(outcome(title), "not loaded"); // no file: not an error
    folder.Write("link2.i", "not a library");
    // Works with a folder that ends in "\" as well as one that does not.
    EXPECT_EQ(outcome(title + "\\"), "Can't find DLL.");
    // A library without the entry points: the title's MP3 decoder.
    std::filesystem::remove(folder.File("link2.i"));
    std::filesystem::copy_file(NativePath(CodecLibraryFolder() + "link1.i"), folder.File("link2.i"));
    // A real library lacking the codec's entry points is refused and left unloaded.
    EXPECT_EQ(outcome(title), "Can't find xvid_global.");
    EXPECT_FALSE(CodecLibraryLoaded());
    EXPECT_EQ(outcome(CodecLibraryFolder()), "loaded");

    // A failed load keeps the library loaded before it.
    const auto loaded = CodecLibrary();
    EXPECT_EQ(ErrorText([&] { LoadCodecLibrary(title); }), "Can't find xvid_global.");
    EXPECT_EQ(CodecLibrary(), loaded);
    UnloadCodecLibrary();
    EXPECT_FALSE(CodecLibraryLoaded());
}

TEST_F(XvidTest, WithoutTheLibraryEveryOperationRefusesAndFilmsDoNotOpen)
{
    const std::string bytes = Film100x60();
    // Unloaded after encoding, so the film exists but cannot be decoded.
    UnloadCodecLibrary();
    TiVideoCodecXVID codec;
    TiBitmap picture;
    for (const auto& [operation, action] : std::vector<std::pair<std::string, std::function<void()>>>{
             {"DecodeBegin", [&] { codec.DecodeBegin(); }},
             {"DecodeFrame", [&] { codec.DecodeFrame(picture, false); }},
             {"DecodeFrameSkip", [&] { codec.DecodeFrameSkip(false); }},
             {"DecodeEnd", [&] { codec.DecodeEnd(); }},
             {"EncodeBegin", [&] { codec.EncodeBegin(); }},
         })
        EXPECT_EQ(ErrorText(action), "TiVideoCodecXVID." + operation + ":x... not enabled");
    // The player cannot open a film whose codec refuses DecodeBegin.
    EXPECT_FALSE(Play(bytes));
    EXPECT_EQ(decoder.CurrentPicture(), nullptr);
}

TEST_F(XvidTest, FramesDecodeIntoRoundedPicturesCloseToTheirSources)
{
    ASSERT_TRUE(Play(Film100x60()));
    EXPECT_EQ(decoder.VideoSizeX(), 100);
    EXPECT_EQ(decoder.VideoSizeY(), 60);
    ASSERT_EQ(decoder.KeyFrames().size(), 2u);
    EXPECT_EQ(decoder.KeyFrames()[1].Frame, 30);
    for (int32_t frame = 0; frame < 40; ++frame) {
        decoder.SetVideoFrame(frame);
        const TiBitmap* picture = decoder.CurrentPicture();
        ASSERT_NE(picture, nullptr);
        // The picture has the codec's rounded size, 112 x 64, while only the film's 100 x 60 are
        // compared.
        EXPECT_EQ(picture->Width(), 112);
        EXPECT_EQ(picture->Height(), 64);
        EXPECT_EQ(picture->Style(), ibColor24);
        const double own = PictureSimilarity(*picture, *SmoothPicture(100, 60, frame), 100, 60);
        const double next = PictureSimilarity(*picture, *SmoothPicture(100, 60, frame + 1), 100, 60);
        // Within codec tolerance of its own source, and plainly not the next one.
        EXPECT_GT(own, 36.0) << frame;
        EXPECT_GT(own, next + 6.0) << frame;
    }
}

TEST_F(XvidTest, SeekingGivesTheSamePicturesAsPlayingThrough)
{
    ASSERT_TRUE(Play(Film100x60()));
    const std::vector<std::string> inOrder = DecodeInOrder(100, 60);
    ASSERT_EQ(inOrder.size(), 40u);
    ASSERT_TRUE(Play(Film100x60()));
    // Back to a span's start, across key frames, back within a span, forward
    // past the ring: each decodes from a key frame with the output skipped.
    for (int32_t frame : {39, 5, 35, 33, 0, 31, 12, 29, 30, 17}) {
        decoder.SetVideoFrame(frame);
        ASSERT_EQ(ColorBytes(*decoder.CurrentPicture(), 100, 60), inOrder[frame]) << frame;
        decoder.FillAhead();
    }
}

TEST_F(XvidTest, ThirtyTwoBitPicturesGetTheSameColoursAndOpaquePixels)
{
    ASSERT_TRUE(Play(Film100x60()));
    decoder.SetVideoFrame(3);
    const std::string expected = ColorBytes(*decoder.CurrentPicture(), 100, 60);

    TiVideoCodecXVID codec;
    // film is the fixture's stream, still holding the film Play opened.
    BeginDecoding(codec, film, 100, 60);
    TiBitmap picture;
    picture.SetStyle(ibColor32);
    picture.SetSize(112, 64);
    // Skips frames 0 .. 2 and decodes frame 3, as the player would when seeking.
    for (int i = 0; i < 3; ++i)
        codec.DecodeFrameSkip(false);
    codec.DecodeFrame(picture, true);
    codec.DecodeEnd();
    EXPECT_EQ(picture.Style(), ibColor32);
    // Colours may differ by at most 2 from the 24-bit decode of the same frame.
    EXPECT_LE(LargestDifference(ColorBytes(picture, 100, 60), expected), 2);
    // Samples every 7th row and 9th column; each sampled pixel's top byte must be 0.
    for (int32_t y = 0; y < 60; y += 7) {
        for (int32_t x = 0; x < 100; x += 9)
            ASSERT_EQ(picture.GetPixel(x, y) >> 24, 0u) << x << "," << y;
    }
}

TEST_F(XvidTest, RecordsLongerThanTheBitstreamBufferAreRefusedUnread)
{
    std::string bytes = Film100x60();
    // 100 x 60 x 4 + 1 is one byte more than the buffer the film's size allows, so opening fails
    // on frame 0 before reading it.
    PatchInteger(bytes, KeyFrameRecordOffset(bytes, 0), 100 * 60 * 4 + 1);
    EXPECT_FALSE(Play(bytes));
    TMemoryStream stream(bytes);
    TiVideoDecoder probe;
    probe.SetStream(&stream);
    EXPECT_EQ(ErrorText([&] { probe.Open(); }), "TiVideoCodecXVID.DecodeFrame:Invalid encoded frame data length");

    bytes = Film100x60();
    // Key frame 30 gets a length of -1; the move to 31 starts from 30 and skips it first.
    PatchInteger(bytes, KeyFrameRecordOffset(bytes, 30), -1);
    ASSERT_TRUE(Play(bytes));
    EXPECT_EQ(ErrorText([&] { decoder.SetVideoFrame(31); }),
              "TiVideoCodecXVID.DecodeFrameSkip:Invalid encoded frame data length");
}

TEST_F(XvidTest, ABitstreamLargerThanTheFilmSaysIsRefusedBeforeAnyPixelIsWritten)
{
    // Frames of 64 x 48 in a film that claims 32 x 16: plain frames at the
    // coarsest quantizer stay within the small film's bitstream buffer.
    TFilmPlan plan;
    plan.Codec = "XVID";
    plan.Width = 64;
    plan.Height = 48;
    plan.Frames = 3;
    plan.Quantizer = 31;
    plan.Picture = [](int32_t width, int32_t height, int32_t) {
        auto picture = std::make_unique<TiBitmap>();
        picture->SetStyle(ibColor24);
        picture->SetSize(width, height);
        picture->DrawFillRect(0x00406080);
        return picture;
    };
    std::string bytes = MakeFilm(plan);
    // The record must pass the length check for 32 x 16, so that only the size in its bitstream is
    // refused.
    ASSERT_LE(IntegerAt(bytes, KeyFrameRecordOffset(bytes, 0)), 32 * 16 * 4);
    PatchInteger(bytes, WidthOffset, 32);
    PatchInteger(bytes, HeightOffset, 16);

    TMemoryStream stream(bytes);
    TiVideoDecoder probe;
    probe.SetStream(&stream);
    EXPECT_EQ(ErrorText([&] { probe.Open(); }), "TiVideoCodecXVID.DecodeFrame:Invalid decoded frame size");

    // Once refused, the decoder stays refused: later frames carry no size of
    // their own and would be written at the larger one.
    TiVideoCodecXVID codec;
    // Decoding again from frame 0 with a fresh codec: the skip refuses first, and the following
    // decode raises the same refusal.
    BeginDecoding(codec, stream, 32, 16);
    TiBitmap picture;
    EXPECT_EQ(ErrorText([&] { codec.DecodeFrameSkip(false); }),
              "TiVideoCodecXVID.DecodeFrameSkip:Invalid decoded frame size");
    EXPECT_EQ(ErrorText([&] { codec.DecodeFrame(picture, false); }),
              "TiVideoCodecXVID.DecodeFrame:Invalid decoded frame size");
    codec.DecodeEnd();
}

TEST_F(XvidTest, UnloadingTheLibraryWhilePlayingStopsDecodingButClosingWorks)
{
    ASSERT_TRUE(Play(Film100x60()));
    UnloadCodecLibrary();
    // Frame 20 is outside the ring 0 .. 9, so the move skips from key frame 0 and the first skip
    // finds the library gone.
    EXPECT_EQ(ErrorText([&] { decoder.SetVideoFrame(20); }), "TiVideoCodecXVID.DecodeFrameSkip:x... not enabled");
    // Closing does not need the library.
    decoder.SetActive(false);
    EXPECT_FALSE(decoder.Active());
    LoadCodecLibrary(CodecLibraryFolder());
    ASSERT_TRUE(Play(Film100x60()));
    decoder.SetVideoFrame(20);
    EXPECT_EQ(decoder.VideoFrame(), 20);
}

TEST_F(XvidTest, TheEncoderMarksEveryKeyIntervalAndRefusesWhatThePlayerCannotRead)
{
    TFilmPlan plan;
    plan.Codec = "XVID";
    plan.Width = 48;
    plan.Height = 32;
    plan.Frames = 12;
    plan.KeyInterval = 5;
    plan.Picture = SmoothPicture;
    const std::string bytes = MakeFilm(plan);
    ASSERT_TRUE(Play(bytes));
    std::vector<int32_t> keys;
    for (const TiVideoKeyFrame& key : decoder.KeyFrames())
        keys.push_back(key.Frame);
    // A key interval of 5 in 12 frames gives key frames 0, 5 and 10.
    EXPECT_EQ(keys, (std::vector<int32_t>{0, 5, 10}));

    // A 4 x 4 film: its first frame is longer than 4 x 4 x 4 bytes.
    plan.Width = 4;
    plan.Height = 4;
    // The encoder refuses a frame longer than 4 x 4 x 4 = 64 bytes, since the player would refuse
    // it on reading.
    EXPECT_EQ(ErrorText([&] { MakeFilm(plan); }), "TiVideoCodecXVID.EncodeFrame:Invalid encoded frame data length");
}

TEST_F(XvidTest, LayerHeadersTellTheFrameSizeBeforeDecoding)
{
    const std::string& bytes = Film100x60();
    auto record = [&](int32_t frame) {
        const size_t at = KeyFrameRecordOffset(bytes, frame);
        // The record's data without its 4-byte length.
        return bytes.substr(at + 4, static_cast<size_t>(IntegerAt(bytes, at)));
    };
    auto sizes = [](const std::string& data) {
        std::string text;
        const auto* bytes = reinterpret_cast<const uint8_t*>(data.data());
        for (const TiBitstreamFrameSize& size : BitstreamFrameSizes(bytes, data.size()))
            text += std::to_string(size.Width) + "x" + std::to_string(size.Height) + " ";
        return text;
    };
    const std::string first = record(0);
    EXPECT_EQ(sizes(first), "100x60 ");
    EXPECT_EQ(sizes(record(30)), "100x60 "); // every key frame repeats the header
    // Two headers in one buffer are both reported, in order.
    EXPECT_EQ(sizes(first + first), "100x60 100x60 ");
    // Cut inside the header: read on as zeros, as the decoder does.
    const size_t start = first.find(std::string("\0\0\1\x20", 4));
    ASSERT_NE(start, std::string::npos);
    // Eight bytes leave the size fields cut off; they read as zeros, giving 0 x 0 rather than no
    // size.
    EXPECT_EQ(sizes(first.substr(0, start + 8)), "0x0 ");
    // Data with no header reports no size.
    EXPECT_EQ(sizes(""), "");
}
