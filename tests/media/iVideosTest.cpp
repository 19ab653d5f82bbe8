/*
 * Tests the video player on films written in memory by MakeFilm: opening and its errors, moving
 * between frames, the ring of decoded frames ahead, settings and the uncompressed codecs. Each
 * fixture is itself a FilmPlayer, so Play fills its film stream and decoder, and the decoder's
 * OnChange counts every notification in changes. CountingCodec is registered once under "TEST" so
 * that films naming it report how many frames the player decoded and how many it skipped on a
 * move. Damaged films are made by patching integers at header, index or record offsets of a good
 * film, and each is expected to fail with one exact error text.
 */
#include "MediaTestSupport.h"
#include "VideoTestSupport.h"

#include "core/ErrorText.h"
#include "core/Exceptions.h"
#include "media/iMixers.h"
#include "media/iVideos.h"
#include "media/iXvid.h"
#include "components/Properties.h"
#include "support/OffscreenApplication.h"

#include <gtest/gtest.h>

namespace {

// Uncompressed frames that count what the player asks of them, with a key
// frame every 30 frames.
class CountingCodec : public TiVideoCodecRGB {
public:
    // The name a TFilmPlan puts in the film's header and that RegisterFind matches exactly; films
    // with Codec "TEST" are read by this class.
    static std::string Signature() { return "TEST"; }

    // The base class writes the frame; the return value marks key frames. Because of the
    // post-increment, the first call sees 0 and returns true, so frames 0, 30, 60 and so on become
    // key frames.
    bool EncodeFrame(const TiBitmap& picture) override
    {
        TiVideoCodecRGB::EncodeFrame(picture);
        return encoded_++ % 30 == 0;
    }
    void DecodeFrame(TiBitmap& picture, bool lowDelay) override
    {
        // Counts pictures actually produced, before the base class decodes.
        ++Decoded;
        TiVideoCodecRGB::DecodeFrame(picture, lowDelay);
    }
    void DecodeFrameSkip(bool flag) override
    {
        // Counts frames read past without producing a picture, which is the work a seek does from
        // a key frame.
        ++Skipped;
        TiVideoCodecRGB::DecodeFrameSkip(flag);
    }

    // Decoded and Skipped are public so that tests can read them and reset them between steps.
    int Decoded = 0;
    int Skipped = 0;

private:
    // Frames this instance has encoded; each new codec starts again at frame 0, so every film gets
    // its own key frame 0.
    int encoded_ = 0;
};

void RegisterCountingCodec()
{
    // A function-local static is initialised once per program, so the codec is registered only
    // once however many fixtures call this. The comma expression runs RegisterCodec and still
    // gives a bool to store.
    static const bool registered = (RegisterCodec(VideoCodecClass<CountingCodec>()), true);
    (void)registered;
}

// The frame number a NumberedPicture carries.
int FrameShown(const TiBitmap* picture)
{
    // NumberedPicture puts the frame number modulo 256 in the low byte of every pixel, so pixel
    // (0, 0) is enough to tell which frame is shown; -1 marks no picture at all.
    return picture ? static_cast<int>(picture->GetPixel(0, 0) & 0xFF) : -1;
}

class VideoDecoderTest : public ::testing::Test, protected FilmPlayer {
protected:
    VideoDecoderTest()
    {
        RegisterCountingCodec();
        // Every notification from the decoder adds one; tests set changes to 0 before the step
        // they check.
        decoder.OnChange = TNotifyEvent([this](TObject*) { ++changes; });
    }

    // Only valid while a "TEST" film is open: the reference dynamic_cast throws std::bad_cast for
    // any other codec class.
    CountingCodec& Counter() { return dynamic_cast<CountingCodec&>(*decoder.Codec()); }

    void ResetCounts()
    {
        Counter().Decoded = 0;
        Counter().Skipped = 0;
    }

    // Moves to frame, then lets the ring fill ahead as the idle loop would.
    void MoveAndFill(int32_t frame)
    {
        // FillAhead decodes at most one frame per call, so it is called until it reports false,
        // which happens when the ring is full or the film has no frames left.
        decoder.SetVideoFrame(frame);
        while (decoder.FillAhead()) {
        }
    }

    int changes = 0;
};

} // namespace

// --- Opening ---

TEST_F(VideoDecoderTest, OpeningReadsTheFilmAndDecodesTheRingAhead)
{
    TFilmPlan plan;
    plan.Frames = 30;
    plan.FPS = 25;
    ASSERT_TRUE(Play(MakeFilm(plan)));
    // Opening notifies once, after the film's facts and first pictures are ready.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(decoder.VideoSizeX(), 8);
    EXPECT_EQ(decoder.VideoSizeY(), 6);
    EXPECT_EQ(decoder.VideoFrameCount(), 30);
    EXPECT_DOUBLE_EQ(decoder.VideoFPS(), 25.0);
    // 1 / 25 frames per second.
    EXPECT_DOUBLE_EQ(decoder.VideoInterval(), 0.04);
    EXPECT_EQ(decoder.VideoTimeLength(), 1); // 1.2 s
    EXPECT_EQ(decoder.VideoFrame(), 0);
    // The ring of the default BufferSize of 10 is filled on opening: frames 0 .. 9.
    EXPECT_EQ(decoder.DecodedCount(), 10);
    EXPECT_EQ(decoder.Soundtrack(), nullptr);
    ASSERT_EQ(decoder.KeyFrames().size(), 30u); // every uncompressed frame is a key frame

    const TiBitmap* picture = decoder.CurrentPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Style(), ibColor24);
    // The decoded pixels must match the source picture byte for byte, since RGB keeps frames
    // uncompressed.
    EXPECT_EQ(ColorBytes(*picture, 8, 6), ColorBytes(*NumberedPicture(8, 6, 0), 8, 6));
}

TEST_F(VideoDecoderTest, RgbaFramesKeepTheirTransparencyBytes)
{
    TFilmPlan plan;
    plan.Codec = "RGBA";
    plan.Picture = [](int32_t width, int32_t height, int32_t frame) {
        return NumberedPicture(width, height, frame, ibColor32);
    };
    // Jumping from the ring to frame 17 also decodes through the codec, so this checks the alpha
    // byte survives both paths.
    ASSERT_TRUE(Play(MakeFilm(plan)));
    decoder.SetVideoFrame(17);
    const TiBitmap* picture = decoder.CurrentPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Style(), ibColor32);
    const auto expected = NumberedPicture(8, 6, 17, ibColor32);
    for (int32_t y = 0; y < 6; ++y) {
        for (int32_t x = 0; x < 8; ++x)
            ASSERT_EQ(picture->GetPixel(x, y), expected->GetPixel(x, y)) << x << "," << y;
    }
}

TEST_F(VideoDecoderTest, FilmsThatCannotBeOpenedLeaveTheDecoderInactiveWithTheirError)
{
    // Every case patches its own copy of this good film; index is where its key-frame index
    // starts.
    const std::string good = MakeFilm(TFilmPlan{});
    const size_t index = IndexOffset(good);
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"signature", [](std::string& b) { b[5] = 'X'; }, "TiVideoDecoder.Decode:Invalid iVideo file signature"},
        {"version 3", [](std::string& b) { PatchInteger(b, VersionOffset, 3); },
         "TiVideoDecoder.Decode:Invalid iVideo file version"},
        {"codec", [](std::string& b) { b[34] = static_cast<char>(~'X'); },
         "RegisterFind:invalid video codec signature"},
        {"width", [](std::string& b) { PatchInteger(b, WidthOffset, 5000); },
         "TiVideoDecoder.Decode:Invalid iVideo frame size"},
        {"area",
         [](std::string& b) {
             // 4096 is accepted as a single width, so this checks the limit on the area of width
             // times height.
             PatchInteger(b, WidthOffset, 4096);
             PatchInteger(b, HeightOffset, 4096);
         },
         "TiVideoDecoder.Decode:Invalid iVideo frame size"},
        {"frame count", [](std::string& b) { PatchInteger(b, FrameCountOffset, -1); },
         "TiVideoDecoder.Decode:Invalid iVideo frame count"},
        {"no key frame 0", [&](std::string& b) { PatchInteger(b, index + 4, 1); },
         "TiVideoDecoder.Decode:Invalid iVideo key-frame index"},
        {"empty index", [&](std::string& b) { PatchInteger(b, index, 0); },
         "TiVideoDecoder.Decode:Invalid iVideo key-frame index"},
        {"falling index", [&](std::string& b) { PatchInteger(b, index + 12, 0); },
         "TiVideoDecoder.Decode:Invalid iVideo key-frame index"},
        {"negative position", [&](std::string& b) { PatchInteger(b, index + 8, -4); },
         "TiVideoDecoder.Decode:Invalid iVideo key-frame index"},
        {"index count past the end", [&](std::string& b) { PatchInteger(b, index, 1000000); },
         "iStreamReadInteger - read error"},
        {"index position past the end", [](std::string& b) { PatchInteger(b, b.size() - 8, 1 << 30); },
         "iStreamReadInteger - read error"},
        {"index position negative", [](std::string& b) { PatchInteger(b, b.size() - 8, -1); },
         "iStreamReadInteger - read error"},
        {"frame record", [](std::string& b) { PatchInteger(b, KeyFrameRecordOffset(b, 3), 143); },
         "TiVideoCodecRGB.DecodeFrame:Invalid decoded frame data length"},
        {"cut in the header", [](std::string& b) { b.resize(20); }, "iStreamReadDouble - read error"},
        {"cut in the signature", [](std::string& b) { b.resize(5); }, "iStreamReadChars - read error"},
    };
    // Each damaged film is checked twice: a fresh decoder's Open must raise the exact text, and
    // the fixture's Play must fail and leave no picture behind.
    for (const Case& c : cases) {
        std::string bytes = good;
        c.damage(bytes);
        TMemoryStream stream(bytes);
        TiVideoDecoder probe;
        probe.SetStream(&stream);
        EXPECT_EQ(ErrorText([&] { probe.Open(); }), c.error) << c.what;
        EXPECT_FALSE(probe.Active()) << c.what;
        EXPECT_EQ(probe.VideoFrameCount(), 0) << c.what;
        EXPECT_FALSE(Play(bytes)) << c.what;
        EXPECT_EQ(decoder.CurrentPicture(), nullptr) << c.what;
    }
    // Activating a decoder that has no stream leaves it inactive without raising.
    TiVideoDecoder noStream;
    noStream.SetActive(true);
    EXPECT_FALSE(noStream.Active());
}

TEST_F(VideoDecoderTest, SoundtracksComeOnlyWithVersionTwo)
{
    TFilmPlan plan;
    // An empty soundtrack still makes a version-two film, and the decoder hands out a stream of
    // zero bytes rather than no stream.
    plan.Soundtrack = std::string();
    ASSERT_TRUE(Play(MakeFilm(plan)));
    ASSERT_NE(decoder.Soundtrack(), nullptr);
    EXPECT_EQ(decoder.Soundtrack()->Size(), 0);

    plan.Soundtrack = StereoWav(Constant(4410, 1200, -1200));
    ASSERT_TRUE(Play(MakeFilm(plan)));
    ASSERT_NE(decoder.Soundtrack(), nullptr);
    // The soundtrack comes back unchanged, and the film's pictures still start at frame 0 after
    // it.
    EXPECT_EQ(decoder.Soundtrack()->Bytes(), *plan.Soundtrack);
    EXPECT_EQ(FrameShown(decoder.CurrentPicture()), 0);

    std::string cut = MakeFilm(plan);
    // Setting the integer at offset 30 to the whole film's size makes opening read past the end,
    // which fails with the plain stream read error.
    PatchInteger(cut, 30, static_cast<int32_t>(cut.size()));
    EXPECT_FALSE(Play(cut));
    TiVideoDecoder probe;
    TMemoryStream stream(cut);
    probe.SetStream(&stream);
    EXPECT_EQ(ErrorText([&] { probe.Open(); }), "iStreamRead - read error");
}

TEST_F(VideoDecoderTest, TheSoundtrackPlaysThroughTheMixerAsAStream)
{
    UseOffscreenApplication();
    SilentDevices devices;
    TComponent form(nullptr);
    auto* mixer = new TiMixer(&form);
    // The mixer and the sound are made with form as owner; SilentDevices keeps the test from any
    // real audio output.
    mixer->SetEnabled(true);

    TFilmPlan plan;
    plan.Soundtrack = StereoWav(Constant(4410, 900, -900));
    ASSERT_TRUE(Play(MakeFilm(plan)));
    auto* sound = new TiMixerSound(&form);
    sound->SetSourceStream(decoder.Soundtrack());
    // As a stream sound, the mixer reads the decoder's soundtrack stream directly.
    sound->SetSoundType(TiMixerSoundType::isStream);
    mixer->AddSound(sound);
    sound->SetSoundLoaded(true);
    ASSERT_TRUE(sound->SoundLoaded());
    sound->Play();
    UpdateAllMixers();
    const std::vector<int16_t> out = SilentDevice(*mixer).Render(10);
    // The soundtrack is a constant stereo signal, so the first two rendered samples are its left
    // and right levels.
    EXPECT_EQ(out[0], 900);
    EXPECT_EQ(out[1], -900);
}

TEST_F(VideoDecoderTest, ClosingAndChangingTheStreamResetTheFilm)
{
    TFilmPlan plan;
    // Four bytes are enough for a soundtrack whose removal on closing can be checked.
    plan.Soundtrack = std::string("RIFF");
    ASSERT_TRUE(Play(MakeFilm(plan)));
    decoder.SetVideoFrame(4);
    changes = 0;

    // Closing notifies once and clears every fact of the film, its picture, soundtrack and codec.
    decoder.SetActive(false);
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(decoder.Active());
    EXPECT_EQ(decoder.VideoSizeX(), 0);
    EXPECT_EQ(decoder.VideoSizeY(), 0);
    EXPECT_EQ(decoder.VideoFrameCount(), 0);
    // The frame rate is the only fact that keeps its value after closing.
    EXPECT_DOUBLE_EQ(decoder.VideoFPS(), 25.0);
    EXPECT_EQ(decoder.VideoFrame(), 0);
    EXPECT_EQ(decoder.CurrentPicture(), nullptr);
    EXPECT_EQ(decoder.Soundtrack(), nullptr);
    EXPECT_EQ(decoder.Codec(), nullptr);
    decoder.SetActive(false);
    EXPECT_EQ(changes, 1); // unchanged: nothing happens

    // A new stream while active: closed, then opened on the new film.
    ASSERT_TRUE(Play(MakeFilm(plan)));
    TFilmPlan other;
    other.Width = 5;
    other.Frames = 7;
    TMemoryStream second(MakeFilm(other));
    changes = 0;
    // Replacing the stream of an active decoder closes the old film and opens the new one, hence
    // two notifications.
    decoder.SetStream(&second);
    EXPECT_EQ(changes, 2);
    EXPECT_TRUE(decoder.Active());
    EXPECT_EQ(decoder.VideoSizeX(), 5);
    EXPECT_EQ(decoder.VideoFrameCount(), 7);
    // Seven frames, so the ring holds the whole film, fewer than its 10 places.
    EXPECT_EQ(decoder.DecodedCount(), 7);

    decoder.SetStream(nullptr);
    EXPECT_FALSE(decoder.Active());
}

// --- Moving through the film ---

TEST_F(VideoDecoderTest, MovingDecodesOnlyWhatTheRingDoesNotHold)
{
    TFilmPlan plan;
    plan.Codec = "TEST"; // key frames at 0, 30 and 60
    plan.Frames = 70;
    // One film serves every case; Play reopens it, so each case starts with a fresh ring and
    // codec.
    const std::string bytes = MakeFilm(plan);
    struct Case {
        int32_t from;
        int32_t to;
        int32_t shown;
        int decoded;
        int skipped;
    };
    // After MoveAndFill(from) the ring holds from .. from + 9. A frame in the ring costs nothing.
    // For any other frame the player decodes from whichever is later, the ring's last frame or the
    // nearest key frame at or before the target, skipping frames in between. For 10 -> 35, key
    // frame 30 lies past 19, so 30 .. 34 are skipped and 35 decoded. For 40 -> 38, frame 38 is not
    // held, so decoding restarts at 30, skipping 30 .. 37.
    const std::vector<Case> cases = {
        {10, 12, 12, 0, 0},  // inside the ring 10 .. 19
        {10, 19, 19, 0, 0},  // its last frame
        {10, 20, 20, 1, 0},  // the next frame after the ring
        {10, 25, 25, 1, 5},  // on from the ring's last frame: 20 .. 24 skipped
        {10, 35, 35, 1, 5},  // past the next key frame: from 30, 30 .. 34 skipped
        {40, 5, 5, 1, 5},    // back: from key frame 0, 0 .. 4 skipped
        {40, 30, 30, 1, 0},  // back onto a key frame
        {40, 38, 38, 1, 8},  // back within the same span: from 30 again
        {10, -5, 0, 1, 0},   // clamped to the first frame
        {10, 73, 69, 1, 9},  // clamped to the last frame: from 60
        {0, 0, 0, 0, 0},     // the current frame: nothing
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(Play(bytes));
        MoveAndFill(c.from);
        ResetCounts();
        changes = 0;
        decoder.SetVideoFrame(c.to);
        EXPECT_EQ(decoder.VideoFrame(), c.shown) << c.from << " -> " << c.to;
        EXPECT_EQ(FrameShown(decoder.CurrentPicture()), c.shown) << c.from << " -> " << c.to;
        EXPECT_EQ(Counter().Decoded, c.decoded) << c.from << " -> " << c.to;
        EXPECT_EQ(Counter().Skipped, c.skipped) << c.from << " -> " << c.to;
        // Only a real change of frame notifies; clamping 0 onto 0 does not.
        EXPECT_EQ(changes, c.shown == c.from ? 0 : 1) << c.from << " -> " << c.to;
        // The ring fills on from the new frame.
        while (decoder.FillAhead()) {
        }
        // The next frame must be shown correctly, so the ring has been rebuilt from the new
        // position; 69 is the last frame.
        decoder.SetVideoFrame(std::min(c.shown + 1, 69));
        EXPECT_EQ(FrameShown(decoder.CurrentPicture()), std::min(c.shown + 1, 69));
    }
}

TEST_F(VideoDecoderTest, FillAheadStopsAtTheEndOfTheFilmAndWhenTheRingIsFull)
{
    TFilmPlan plan;
    plan.Frames = 14;
    // FillAhead returns true when it decoded a frame and the ring still has room, and false when
    // that frame fills the last place or nothing is left to decode. Opening 14 frames fills 0 ..
    // 9.
    ASSERT_TRUE(Play(MakeFilm(plan)));
    EXPECT_FALSE(decoder.FillAhead()); // full
    // Moving on drops frames 0 .. 2 from the ring and keeps 3 .. 9.
    decoder.SetVideoFrame(3);          // three places free, four frames left
    EXPECT_EQ(decoder.DecodedCount(), 7);
    EXPECT_TRUE(decoder.FillAhead());
    EXPECT_TRUE(decoder.FillAhead());
    // Decodes 10, 11, then 12; the third call fills the ring, so it returns false although it
    // decoded.
    EXPECT_FALSE(decoder.FillAhead());
    EXPECT_EQ(decoder.DecodedCount(), 10);
    // The ring keeps 6 .. 12; only frame 13 is left.
    decoder.SetVideoFrame(6);
    EXPECT_TRUE(decoder.FillAhead()); // frame 13, the last
    EXPECT_FALSE(decoder.FillAhead());
    EXPECT_EQ(decoder.DecodedCount(), 8);
    for (int32_t frame = 6; frame < 14; ++frame) {
        decoder.SetVideoFrame(frame);
        EXPECT_EQ(FrameShown(decoder.CurrentPicture()), frame);
    }
}

TEST_F(VideoDecoderTest, TimeFollowsTheFrameRate)
{
    TFilmPlan plan;
    plan.Frames = 60;
    plan.FPS = 25;
    ASSERT_TRUE(Play(MakeFilm(plan)));
    // 1.0 s times 25 frames per second is frame 25.
    decoder.SetVideoTime(1.0);
    EXPECT_EQ(decoder.VideoFrame(), 25);
    EXPECT_DOUBLE_EQ(decoder.VideoTime(), 1.0);
    decoder.SetVideoTime(0.5); // 12.5 rounds to even
    EXPECT_EQ(decoder.VideoFrame(), 12);
    // 60 frames at 25 per second.
    EXPECT_EQ(decoder.VideoTimeLength(), 2); // 2.4 s

    // A rate of zero or below gives no interval and no length, and time cannot move the frame.
    for (double rate : {0.0, -5.0}) {
        plan.FPS = rate;
        ASSERT_TRUE(Play(MakeFilm(plan)));
        EXPECT_DOUBLE_EQ(decoder.VideoInterval(), 0.0);
        EXPECT_EQ(decoder.VideoTimeLength(), 0);
        decoder.SetVideoTime(1.0);
        EXPECT_EQ(decoder.VideoFrame(), 0);
        EXPECT_DOUBLE_EQ(decoder.VideoTime(), 0.0);
    }
}

TEST_F(VideoDecoderTest, AFilmWithoutFramesOpensAndShowsNothing)
{
    TFilmPlan plan;
    plan.Frames = 0;
    std::string bytes = MakeFilm(plan);
    // The writer's index is empty; the player wants an entry for frame 0.
    TMemoryStream patched;
    // Drops the last 12 bytes, the writer's empty index and its trailer, and writes an index of
    // one entry, frame 0 at the index's own offset, followed by a trailer pointing at that index.
    patched.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()) - 12);
    const int32_t index = static_cast<int32_t>(patched.Position());
    for (int32_t value : {1, 0, index, index, 0})
        patched.WriteBuffer(&value, 4);
    ASSERT_TRUE(Play(patched.Bytes()));
    // With no frames there is no picture, moves are clamped to frame 0 and there is nothing to
    // fill.
    EXPECT_EQ(decoder.CurrentPicture(), nullptr);
    decoder.SetVideoFrame(3);
    EXPECT_EQ(decoder.VideoFrame(), 0);
    EXPECT_FALSE(decoder.FillAhead());
}

TEST_F(VideoDecoderTest, DamagedRecordsLaterInTheFilmRaiseToWhoeverMoves)
{
    TFilmPlan plan;
    plan.Frames = 20;
    std::string bytes = MakeFilm(plan);
    // Frame 15's record gets a wrong length, so only decoding that frame fails; opening decodes
    // just 0 .. 9.
    PatchInteger(bytes, KeyFrameRecordOffset(bytes, 15), 7);
    ASSERT_TRUE(Play(bytes));
    // A jump to 15 starts from key frame 15 and decodes it at once.
    EXPECT_EQ(ErrorText([&] { decoder.SetVideoFrame(15); }),
              "TiVideoCodecRGB.DecodeFrame:Invalid decoded frame data length");

    ASSERT_TRUE(Play(bytes));
    // Past the ring's end: frame 10 is decoded alone, so the fills that follow reach 15 on the
    // fifth call.
    decoder.SetVideoFrame(10);
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(decoder.FillAhead()); // 11 .. 14
    EXPECT_EQ(ErrorText([&] { decoder.FillAhead(); }),
              "TiVideoCodecRGB.DecodeFrame:Invalid decoded frame data length");

    // Skipping reads the length too. Only frame 0 is a key frame here.
    PatchInteger(bytes, IndexOffset(bytes), 1);
    ASSERT_TRUE(Play(bytes));
    EXPECT_EQ(ErrorText([&] { decoder.SetVideoFrame(17); }),
              "TiVideoCodecRGB.DecodeFrameSkip:Invalid decoded frame data length");

    // A film cut short: the record is there, its pixels are not.
    const std::string whole = MakeFilm(plan);
    // The cut lies 10 bytes into frame 12's pixels, after its 4-byte length.
    const int32_t cutAt = static_cast<int32_t>(KeyFrameRecordOffset(whole, 12)) + 4 + 10;
    TMemoryStream cut;
    cut.WriteBuffer(whole.data(), cutAt);
    const int32_t firstRecord = static_cast<int32_t>(KeyFrameRecordOffset(whole, 0));
    for (int32_t value : {1, 0, firstRecord, cutAt, 0}) // index (frame 0 only) and trailer
        cut.WriteBuffer(&value, 4);
    ASSERT_TRUE(Play(cut.Bytes()));
    // The ring holds 0 .. 9, so frames 10 and 11 are skipped and reading frame 12's pixels hits
    // the end of the stream.
    EXPECT_EQ(ErrorText([&] { decoder.SetVideoFrame(12); }), "iStreamRead - read error");
}

// --- Settings ---

TEST_F(VideoDecoderTest, BufferSizeSetsTheRingAndRefusesWhatCannotWork)
{
    EXPECT_EQ(decoder.BufferSize(), 10);
    // Zero, negative and 257 are refused with one text, and the size keeps its earlier value.
    for (int32_t size : {0, -1, 257})
        EXPECT_EQ(ErrorText([&] { decoder.SetBufferSize(size); }), "TiVideoDecoder.BufferSizeSet:Invalid buffer size");
    EXPECT_EQ(decoder.BufferSize(), 10);

    const TPropertyInfo* property = decoder.ClassInfo().FindProperty("BufferSize");
    ASSERT_NE(property, nullptr);
    // Set through the published property, as a scene file would; with one place the ring holds
    // only the current frame.
    property->SetOrdinal(&decoder, 1);
    ASSERT_TRUE(Play(MakeFilm(TFilmPlan{})));
    EXPECT_EQ(decoder.DecodedCount(), 1);
    EXPECT_FALSE(decoder.FillAhead());
    for (int32_t frame = 1; frame < 5; ++frame) {
        // Each move decodes the new frame, since nothing is held ahead.
        decoder.SetVideoFrame(frame);
        EXPECT_EQ(FrameShown(decoder.CurrentPicture()), frame);
    }
}

TEST_F(VideoDecoderTest, PublishedFilmFactsAreReadOnlyInEffect)
{
    ASSERT_TRUE(Play(MakeFilm(TFilmPlan{})));
    const TClassInfo& info = decoder.ClassInfo();
    // Writing these through their properties must change nothing the decoder reports.
    for (const char* name : {"VideoFPS", "VideoSizeX", "VideoSizeY"}) {
        const TPropertyInfo* property = info.FindProperty(name);
        ASSERT_NE(property, nullptr) << name;
        if (property->SetFloat)
            property->SetFloat(&decoder, 99);
        else
            property->SetOrdinal(&decoder, 99);
    }
    EXPECT_DOUBLE_EQ(decoder.VideoFPS(), 25.0);
    EXPECT_EQ(decoder.VideoSizeX(), 8);
    EXPECT_EQ(decoder.VideoSizeY(), 6);
    // Derived facts publish no setter at all.
    for (const char* name : {"VideoInterval", "VideoFrameCount", "VideoTimeLength"}) {
        const TPropertyInfo* property = info.FindProperty(name);
        ASSERT_NE(property, nullptr) << name;
        EXPECT_FALSE(property->SetFloat || property->SetOrdinal) << name;
    }
    info.FindProperty("VideoFrame")->SetOrdinal(&decoder, 7);
    EXPECT_EQ(FrameShown(decoder.CurrentPicture()), 7);
    // 0.2 s times 25 frames per second is frame 5.
    info.FindProperty("VideoTime")->SetFloat(&decoder, 0.2);
    EXPECT_EQ(FrameShown(decoder.CurrentPicture()), 5);
}

// --- Codecs ---

TEST(VideoCodecRegistry, FindsTheFirstClassOfASignatureExactly)
{
    RegisterCountingCodec();
    EXPECT_EQ(RegisterFind("RGB").Create()->ClassName(), "TiVideoCodecRGB");
    EXPECT_EQ(RegisterFind("RGBA").Create()->ClassName(), "TiVideoCodecRGBA");
    EXPECT_EQ(RegisterFind("XVID").Create()->ClassName(), "TiVideoCodecXVID");
    EXPECT_EQ(RegisterFind("TEST").Create()->ClassName(), "CountingCodec");
    // Lookup is exact: no case folding, no trimming of spaces and no prefix match.
    for (const char* signature : {"rgb", "RGB ", "", "XVI"})
        EXPECT_EQ(ErrorText([&] { RegisterFind(signature); }), "RegisterFind:invalid video codec signature")
            << signature;
}

TEST(VideoCodecs, PictureSizesAndTheirChanges)
{
    struct Case {
        const char* codec;
        int32_t width, height, pictureWidth, pictureHeight;
    };
    // XVID rounds each side up to a multiple of 16: 100 -> 112, 60 -> 64, 1 -> 16 and 600 -> 608,
    // while 0 stays 0; the uncompressed codecs keep the size.
    for (const Case& c : std::vector<Case>{{"RGB", 100, 60, 100, 60},
                                           {"RGBA", 7, 3, 7, 3},
                                           {"XVID", 100, 60, 112, 64},
                                           {"XVID", 16, 1, 16, 16},
                                           {"XVID", 800, 600, 800, 608},
                                           {"XVID", 0, 0, 0, 0}}) {
        int32_t width = c.width;
        int32_t height = c.height;
        RegisterFind(c.codec).Create()->AdjustSize(width, height);
        EXPECT_EQ(width, c.pictureWidth) << c.codec << " " << c.width;
        EXPECT_EQ(height, c.pictureHeight) << c.codec << " " << c.height;
    }

    TiVideoCodecRGB codec;
    // A negative width is stored as 0.
    codec.SetVideoSizeX(-4);
    EXPECT_EQ(codec.VideoSizeX(), 0);
    codec.SetVideoSizeX(4);
    codec.SetVideoSizeY(2);
    codec.DecodeBegin();
    // Between DecodeBegin and DecodeEnd the size may only be set to its current value.
    codec.SetVideoSizeX(4); // unchanged: allowed
    EXPECT_EQ(ErrorText([&] { codec.SetVideoSizeX(5); }),
              "TiVideoCodecRGB.VideoSizeXSet:Cannot change video size while coding/decoding");
    EXPECT_EQ(ErrorText([&] { codec.SetVideoSizeY(5); }),
              "TiVideoCodecRGB.VideoSizeYSet:Cannot change video size while coding/decoding");
    codec.DecodeEnd();
    codec.SetVideoSizeY(5);
    EXPECT_EQ(codec.VideoSizeY(), 5);
}

TEST(VideoCodecs, UncompressedFramesFitThePictureTheyAreGiven)
{
    TMemoryStream stream;
    TiVideoCodecRGB writer;
    writer.SetStream(&stream);
    writer.SetVideoSizeX(6);
    writer.SetVideoSizeY(4);
    writer.EncodeBegin();
    EXPECT_TRUE(writer.EncodeFrame(*NumberedPicture(6, 4, 9)));
    writer.EncodeEnd();
    // A record is a 4-byte length followed by 6 x 4 pixels of 3 bytes each.
    EXPECT_EQ(stream.Size(), 4 + 6 * 4 * 3);

    struct Case {
        int32_t width, height;
        TiBitmapStyle style;
        int32_t expectedWidth, expectedHeight;
    };
    // Whatever picture it is given, the reader leaves a 24-bit picture at least 6 x 4 holding
    // frame 9's colours: smaller sides are enlarged, larger ones kept.
    for (const Case& c : std::vector<Case>{{3, 2, ibColor24, 6, 4},     // enlarged
                                           {10, 3, ibColor32, 10, 4},   // wider kept, converted
                                           {8, 8, ibGray8, 8, 8},       // converted
                                           {0, 0, ibNone, 6, 4}}) {     // unprepared
        TiBitmap picture;
        picture.SetStyle(c.style);
        picture.SetSize(c.width, c.height);
        TiVideoCodecRGB reader;
        reader.SetStream(&stream);
        reader.SetVideoSizeX(6);
        reader.SetVideoSizeY(4);
        // Each case rereads the same record from the start with a new reader.
        stream.SetPosition(0);
        reader.DecodeBegin();
        reader.DecodeFrame(picture, false);
        EXPECT_EQ(picture.Width(), c.expectedWidth);
        EXPECT_EQ(picture.Height(), c.expectedHeight);
        EXPECT_EQ(picture.Style(), ibColor24);
        EXPECT_EQ(ColorBytes(picture, 6, 4), ColorBytes(*NumberedPicture(6, 4, 9), 6, 4));
    }
}
