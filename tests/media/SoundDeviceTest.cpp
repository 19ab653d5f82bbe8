/*
 * Tests a sound device that mixes into memory rather than speakers, through one-shot buffers,
 * duplicates, looping, format conversion, volume, clipping, a streaming ring buffer and error
 * handling. Each Render(n) call advances all playing buffers by n output frames and returns
 * interleaved stereo 16-bit samples, left at even indexes and right at odd ones. Positions and
 * sizes are in bytes, four per output frame. The fixture initializes the device before each test,
 * because creating buffers on an uninitialized device throws.
 */
#include "MediaTestSupport.h"

#include "core/Exceptions.h"
#include "platform/SoundDeviceMix.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

std::vector<uint8_t> Bytes(const std::string& text)
{
    return std::vector<uint8_t>(text.begin(), text.end());
}

class SoundDeviceTest : public ::testing::Test {
protected:
    void SetUp() override { device.Initialize(); }
    TSilentSoundDevice device;
};

} // namespace

TEST_F(SoundDeviceTest, DuplicatesShareTheDataAndOverlap)
{
    auto buffer = device.CreateBuffer(SoundOutputFormat, Bytes(Pcm16(Constant(100, 1000, -500))));
    // Duplicates share the original's samples but each has its own play state, so the two below
    // can play at different points of the same data.
    auto first = buffer->Duplicate();
    auto second = buffer->Duplicate();
    first->Play(false);
    device.Render(40);
    second->Play(false);
    const auto out = device.Render(90);
    EXPECT_EQ(out[0], 2000); // both
    EXPECT_EQ(out[1], -1000);
    // Index 2 * 60 is frame 60 of this render. The first copy started 40 frames earlier, so it
    // passed its 100 frames at frame 60 here, and only the second copy's 1000 is left.
    EXPECT_EQ(out[2 * 60], 1000); // the first ended after its 100 frames
    EXPECT_EQ(out[2 * 89 + 1], -500);
    EXPECT_FALSE(first->Playing());
    EXPECT_EQ(first->Position(), 0); // a finished buffer is back at its start
    EXPECT_TRUE(second->Playing());
    EXPECT_EQ(second->Position(), 90 * 4);
    EXPECT_FALSE(buffer->Playing()); // the original never played
}

TEST_F(SoundDeviceTest, LoopingWrapsAndStopKeepsThePosition)
{
    auto buffer = device.CreateBuffer(SoundOutputFormat, Bytes(Pcm16(Ramp(10))));
    buffer->Play(true);
    // Looping a 10-frame ramp for 25 frames wraps twice: 10 + 10 + 5.
    const auto out = Channel(device.Render(25), 0);
    EXPECT_EQ(out, (std::vector<int16_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1, 2, 3, 4}));
    EXPECT_TRUE(buffer->Looping());
    buffer->Stop();
    // Stop keeps the position: 25 mod 10 = 5 frames, or 20 bytes.
    EXPECT_EQ(buffer->Position(), 5 * 4);
    EXPECT_FALSE(buffer->Looping());
    EXPECT_EQ(Peak(device.Render(10)), 0);
    buffer->SetPosition(8 * 4);
    buffer->Play(false);
    // Starting at frame 8 without looping plays 8 and 9, then silence.
    EXPECT_EQ(Channel(device.Render(4), 0), (std::vector<int16_t>{8, 9, 0, 0}));
}

TEST_F(SoundDeviceTest, OtherLayoutsAreConvertedToTheOutput)
{
    // 8-bit mono at half the output rate: unsigned bytes around 128, each
    // frame lasting two output frames, the same on both channels.
    const TSoundFormat mono8{1, 22050, 8};
    auto buffer = device.CreateBuffer(mono8, {192, 192, 64, 64});
    buffer->Play(false);
    const auto out = device.Render(10);
    // Byte 192 is 64 above 128, scaled by 256 to 16384, and 64 gives -16384. Four input frames at
    // half rate fill 8 output frames, so the last 2 are silent.
    EXPECT_EQ(Channel(out, 0), (std::vector<int16_t>{16384, 16384, 16384, 0, -16384, -16384, -16384, -16384, 0, 0}));
    EXPECT_EQ(Channel(out, 0), Channel(out, 1));
    // Between two frames of a slower sound the level is interpolated.
    EXPECT_EQ(out[2 * 3], 0);
}

TEST_F(SoundDeviceTest, VolumesAreDecibelAttenuations)
{
    struct Case {
        int volume;
        double gain;
    } cases[] = {{0, 1.0}, {-300, 0.70795}, {-600, 0.50119}, {-2000, 0.1}, {-10000, 0.0}, {500, 1.0}, {-20000, 0.0}};
    for (const Case& c : cases) {
        auto buffer = device.CreateBuffer(SoundOutputFormat, Bytes(Pcm16(Constant(4, 20000, -20000))));
        buffer->SetVolume(c.volume);
        buffer->Play(false);
        const auto out = device.Render(4);
        EXPECT_NEAR(out[0], 20000 * c.gain, 1.0) << c.volume;
        EXPECT_NEAR(out[1], -20000 * c.gain, 1.0) << c.volume;
        // A duplicate reports the volume exactly as it was set, even for 500 or -20000, which are
        // outside the range heard.
        EXPECT_EQ(buffer->Duplicate()->Volume(), c.volume);
    }
}

TEST_F(SoundDeviceTest, TheSumIsClippedTo16Bits)
{
    auto loud = device.CreateBuffer(SoundOutputFormat, Bytes(Pcm16(Constant(4, 30000, -30000))));
    auto copy = loud->Duplicate();
    loud->Play(false);
    copy->Play(false);
    const auto out = device.Render(1);
    // 30000 + 30000 = 60000 is held at the 16-bit limit instead of wrapping.
    EXPECT_EQ(out[0], 32767);
    EXPECT_EQ(out[1], -32768);
}

TEST_F(SoundDeviceTest, AStreamBufferPlaysWhatWasWrittenAndWaitsWhenEmpty)
{
    auto ring = device.CreateStreamBuffer(SoundOutputFormat, 40); // 10 frames
    // A 40-byte ring holds 10 frames, so only 40 of the 48 bytes are accepted.
    EXPECT_EQ(ring->Write(Pcm16(Ramp(12)).data(), 48), 40);        // only what fits
    EXPECT_EQ(ring->FreeSpace(), 0);
    ring->Play();
    EXPECT_EQ(Channel(device.Render(4), 0), (std::vector<int16_t>{0, 1, 2, 3}));
    const std::string more = Pcm16({100, 100, 101, 101});
    // After 4 frames are played, 6 remain and 4 slots are free. These 2 frames are stored past the
    // ring's end and continue at its start.
    EXPECT_EQ(ring->Write(more.data(), 8), 8); // wraps around the ring's end
    // Six frames were left and 2 were added, so the last 2 of the 10 rendered frames are silence.
    EXPECT_EQ(Channel(device.Render(10), 0), (std::vector<int16_t>{4, 5, 6, 7, 8, 9, 100, 101, 0, 0}));
    EXPECT_EQ(ring->Consumed(), 12 * 4); // the silence of an empty ring is not counted
    EXPECT_TRUE(ring->Playing());
    ring->Write(more.data(), 8);
    ring->Clear();
    EXPECT_EQ(ring->Queued(), 0);
    EXPECT_EQ(Peak(device.Render(4)), 0);
}

TEST(SoundDevice, RefusesWhatItCannotPlay)
{
    TSilentSoundDevice device;
    const auto create = [&device](const TSoundFormat& format, std::vector<uint8_t> data) {
        try {
            device.CreateBuffer(format, std::move(data));
        } catch (const Exception& error) {
            return std::string(error.what());
        }
        return std::string("created");
    };
    // The first call is made before Initialize, so the device refuses to create the buffer.
    EXPECT_EQ(create(SoundOutputFormat, {0, 0, 0, 0}), "Sound device not initialized");
    device.Initialize();
    EXPECT_EQ(create(SoundOutputFormat, {0, 0, 0, 0}), "created");
    EXPECT_EQ(create({2, 44100, 24}, std::vector<uint8_t>(12)), "Unsupported sound format");
    EXPECT_EQ(create({6, 44100, 16}, std::vector<uint8_t>(24)), "Unsupported sound format");
    EXPECT_EQ(create({1, 50, 16}, std::vector<uint8_t>(24)), "Unsupported sound format");
    EXPECT_EQ(create({0, 0, 0}, {}), "Unsupported sound format");
    // Three bytes do not fill one 4-byte stereo 16-bit frame, and the device reports the buffer as
    // empty.
    EXPECT_EQ(create(SoundOutputFormat, {0, 0, 0}), "Sound buffer is empty");
    EXPECT_THROW(device.CreateStreamBuffer(SoundOutputFormat, 3), Exception);

    // A closed device plays nothing and moves nothing on.
    auto buffer = device.CreateBuffer(SoundOutputFormat, Bytes(Pcm16(Ramp(8))));
    buffer->Play(false);
    // After Release, Render outputs silence and the buffer does not advance. Initializing again
    // resumes the same buffer from frame 0.
    device.Release();
    EXPECT_EQ(Peak(device.Render(4)), 0);
    EXPECT_EQ(buffer->Position(), 0);
    device.Initialize();
    EXPECT_EQ(Channel(device.Render(2), 0), (std::vector<int16_t>{0, 1}));
}

TEST(SoundDevice, SilentDeviceCanFailLikeAMachineWithoutSound)
{
    // Passing false makes Initialize throw as if the machine had no sound output, and the device
    // stays uninitialized.
    TSilentSoundDevice device(false);
    try {
        device.Initialize();
        FAIL() << "opened";
    } catch (const Exception& error) {
        EXPECT_STREQ(error.what(), "No sound device");
    }
    EXPECT_FALSE(device.Initialized());
}
