/*
 * Drives the tool's video command end to end: frames are written as PNG files with libpng, RunTool
 * encodes them into a film, its info subcommand reports the header, and the runtime's
 * TiVideoDecoder plays the film back for pixel checks. Uncompressed rgb and rgba films must decode
 * exactly, while xvid films are held to a mean error and checked for key frames and an embedded
 * soundtrack. Bad requests must fail with the right exit code and message and leave both the
 * output file and the folder as they were. TearDown unloads the codec library after each test.
 */
#include "ToolCommands.h"
#include "core/Streams.h"
#include "media/VideoCodecLibrary.h"
#include "media/iVideos.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <png.h>
#include <sstream>

using namespace std::string_literals;

namespace {

// The exit code and what the command wrote to its two streams.
struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// Puts "video" first, as on the command line, and collects both output streams in memory.
ToolRun RunVideo(ToolArguments arguments)
{
    arguments.insert(arguments.begin(), "video");
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunTool(arguments, ToolOutput{out, err});
    return ToolRun{code, out.str(), err.str()};
}

// Pixels as PNG writes them: red, green, blue, alpha (255 opaque).
struct Rgba {
    uint32_t Width;
    uint32_t Height;
    std::vector<uint8_t> Pixels;

    // Four bytes per pixel, row after row; At finds pixel (x, y) at byte (y × Width + x) × 4, and
    // x and y must lie inside the picture.
    Rgba(uint32_t width, uint32_t height) : Width(width), Height(height), Pixels(size_t(width) * height * 4) {}
    uint8_t* At(uint32_t x, uint32_t y) { return Pixels.data() + (size_t(y) * Width + x) * 4; }
    const uint8_t* At(uint32_t x, uint32_t y) const { return Pixels.data() + (size_t(y) * Width + x) * 4; }
};

// Frame number, column and row in the colours; alpha from all three.
Rgba Numbered(uint32_t width, uint32_t height, uint32_t frame)
{
    // Red carries the frame number, so a frame decoded out of order shows: at frame 2, pixel (1,
    // 1) is red 2, green 7, blue 11 and alpha 12.
    Rgba picture(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.At(x, y);
            p[0] = uint8_t(frame);
            p[1] = uint8_t(x * 7);
            p[2] = uint8_t(y * 11);
            p[3] = uint8_t(frame * 5 + x + y);
        }
    }
    return picture;
}

// Soft waves that travel: what an MPEG-4 encoder keeps close to the source.
Rgba Waves(uint32_t width, uint32_t height, uint32_t frame)
{
    Rgba picture(width, height);
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint8_t* p = picture.At(x, y);
            // The red wave shifts 3 pixels per frame and stays between 60 and 180, so the cast
            // never wraps; green and blue are gradients that stay below 256 at 48 x 32.
            p[0] = uint8_t(120 + 60.0 * std::sin((x + 3.0 * frame) / 8.0) * std::cos(y / 11.0));
            p[1] = uint8_t(60 + y * 3);
            p[2] = uint8_t(40 + x * 2);
            p[3] = 255;
        }
    }
    return picture;
}

class ToolVideoTest : public ::testing::Test {
protected:
    // Unloads the codec library so the next test starts without it loaded.
    void TearDown() override { UnloadCodecLibrary(); }

    std::string File(const std::string& name) const { return folder.File(name); }

    std::string WritePng(const std::string& name, const Rgba& picture, bool alpha = true) const
    {
        // Uses libpng's simplified API; a row stride of 0 means rows follow one another with no
        // gap.
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        image.width = picture.Width;
        image.height = picture.Height;
        image.format = alpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
        std::vector<uint8_t> pixels;
        for (size_t i = 0; i < picture.Pixels.size(); ++i) {
            // Without alpha every fourth byte is dropped, turning RGBA into packed RGB.
            if (alpha || i % 4 != 3)
                pixels.push_back(picture.Pixels[i]);
        }
        const std::string path = File(name);
        // A failed write is reported with libpng's message, but the path is still returned.
        EXPECT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, pixels.data(), 0, nullptr)) << image.message;
        return path;
    }

    // Writes the pictures as PNG files and returns their paths.
    std::vector<std::string> WriteFrames(const std::vector<Rgba>& pictures, bool alpha = true) const
    {
        std::vector<std::string> paths;
        for (size_t i = 0; i < pictures.size(); ++i)
            paths.push_back(WritePng("frame" + std::to_string(i) + ".png", pictures[i], alpha));
        return paths;
    }

    // Builds "encode", the options, the output path and then the frames, in that order.
    ToolRun Encode(std::vector<std::string> options, const std::string& out, const std::vector<std::string>& frames)
    {
        options.insert(options.begin(), "encode");
        options.push_back(out);
        options.insert(options.end(), frames.begin(), frames.end());
        return RunVideo(options);
    }

    // Opens the film at path with the player.
    bool Play(const std::string& path)
    {
        // The whole film is read into memory and handed to the decoder; Active tells whether it
        // could be opened.
        film.LoadFromFile(path);
        decoder.SetStream(&film);
        decoder.SetActive(true);
        return decoder.Active();
    }

    // decoder is declared after film, so it is destroyed before the stream it was given.
    TempFolder folder;
    TMemoryStream film;
    TiVideoDecoder decoder;
};

} // namespace

TEST_F(ToolVideoTest, RgbFilmsDecodeToExactlyTheirPictures)
{
    std::vector<Rgba> pictures;
    for (uint32_t frame = 0; frame < 12; ++frame)
        pictures.push_back(Numbered(9, 5, frame));
    // false writes RGB PNGs, since the rgb codec stores no alpha.
    const ToolRun run = Encode({"--codec", "rgb", "--fps", "12.5"}, File("film.iv"), WriteFrames(pictures, false));
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.err, "");

    const ToolRun info = RunVideo({"info", File("film.iv")});
    ASSERT_EQ(info.code, 0) << info.err;
    // Every frame of an uncompressed film is listed as a key frame.
    EXPECT_EQ(info.out, "version: 1\nwidth: 9\nheight: 5\nfps: 12.5\nframes: 12\ncodec: RGB\n"
                        "keyframes: 0,1,2,3,4,5,6,7,8,9,10,11\nsoundtrack: 0\n");

    ASSERT_TRUE(Play(File("film.iv")));
    // Frames are visited out of order so seeking both backwards and forwards is checked.
    for (int32_t frame : {0, 11, 4, 5}) {
        decoder.SetVideoFrame(frame);
        const TiBitmap* picture = decoder.CurrentPicture();
        ASSERT_NE(picture, nullptr);
        for (uint32_t y = 0; y < 5; ++y) {
            for (uint32_t x = 0; x < 9; ++x) {
                const uint8_t* p = pictures[frame].At(x, y);
                // GetPixel gives 0xRRGGBB: for frame 4 at (1, 0) that is 0x040700.
                ASSERT_EQ(picture->GetPixel(int32_t(x), int32_t(y)), uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2])
                    << frame << ": " << x << "," << y;
            }
        }
    }
}

TEST_F(ToolVideoTest, RgbaFilmsKeepTheAlphaChannelAsTransparency)
{
    std::vector<Rgba> pictures;
    for (uint32_t frame = 0; frame < 3; ++frame)
        pictures.push_back(Numbered(4, 6, frame));
    const ToolRun run = Encode({"--fps", "25", "--codec", "rgba"}, File("alpha.iv"), WriteFrames(pictures));
    ASSERT_EQ(run.code, 0) << run.err;

    ASSERT_TRUE(Play(File("alpha.iv")));
    EXPECT_EQ(decoder.Codec()->ClassName(), "TiVideoCodecRGBA");
    decoder.SetVideoFrame(2);
    const TiBitmap* picture = decoder.CurrentPicture();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Style(), ibColor32);
    for (uint32_t y = 0; y < 6; ++y) {
        for (uint32_t x = 0; x < 4; ++x) {
            const uint8_t* p = pictures[2].At(x, y);
            // The film stores transparency, 255 minus alpha, in the top byte: at frame 2, pixel
            // (1, 1) has alpha 12 and so a top byte of 243.
            const uint32_t transparency = 255u - p[3];
            ASSERT_EQ(picture->GetPixel(int32_t(x), int32_t(y)),
                      transparency << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2])
                << x << "," << y;
        }
    }
}

TEST_F(ToolVideoTest, XvidFilmsCarryKeyFramesAndTheirSoundtrack)
{
    std::vector<Rgba> pictures;
    for (uint32_t frame = 0; frame < 25; ++frame)
        pictures.push_back(Waves(48, 32, frame));
    // A 44-byte WAV-like file; the s suffix keeps the embedded zero bytes that a plain literal
    // would stop at.
    const std::string sound = "RIFF\x24\0\0\0WAVEfmt "s + std::string(28, '\x01');
    const std::string soundPath = folder.Write("sound.wav", sound);
    // A key interval of 10 over 25 frames gives key frames 0, 10 and 20.
    const ToolRun run = Encode({"--codec", "xvid", "--fps", "25", "--keyint", "10", "--sound", soundPath},
                               File("film.iv"), WriteFrames(pictures));
    ASSERT_EQ(run.code, 0) << run.err;

    const ToolRun info = RunVideo({"info", File("film.iv")});
    // xvid films report version 2 and the soundtrack's byte count.
    EXPECT_EQ(info.out, "version: 2\nwidth: 48\nheight: 32\nfps: 25\nframes: 25\ncodec: XVID\n"
                        "keyframes: 0,10,20\nsoundtrack: " + std::to_string(sound.size()) + "\n");

    ASSERT_TRUE(Play(File("film.iv")));
    ASSERT_NE(decoder.Soundtrack(), nullptr);
    // The soundtrack must come back byte for byte.
    EXPECT_EQ(decoder.Soundtrack()->Bytes(), sound);
    // Frame 9 is the last before key frame 10, and 13 and 24 lie after key frames 10 and 20, so
    // decoding must start from the preceding key frame.
    for (int32_t frame : {0, 24, 13, 9, 10}) {
        decoder.SetVideoFrame(frame);
        const TiBitmap* picture = decoder.CurrentPicture();
        ASSERT_NE(picture, nullptr);
        double error = 0;
        for (uint32_t y = 0; y < 32; ++y) {
            for (uint32_t x = 0; x < 48; ++x) {
                const uint8_t* p = pictures[frame].At(x, y);
                const uint32_t pixel = picture->GetPixel(int32_t(x), int32_t(y));
                error += std::abs(int(pixel >> 16 & 0xFF) - p[0]) + std::abs(int(pixel >> 8 & 0xFF) - p[1]) +
                         std::abs(int(pixel & 0xFF) - p[2]);
            }
        }
        EXPECT_LT(error / (48 * 32 * 3), 3.0) << frame; // mean error per colour byte
    }
}

TEST_F(ToolVideoTest, BadRequestsFailWithoutTouchingTheOutput)
{
    const std::vector<std::string> frames = WriteFrames({Numbered(4, 4, 0), Numbered(4, 4, 1)});
    const std::string other = WritePng("other.png", Numbered(5, 4, 2));
    const std::string text = folder.Write("notes.txt", "not a picture");
    // The output exists before any case so the check in the loop can tell it was left alone.
    const std::string out = folder.Write("film.iv", "the film before");
    struct Case {
        std::vector<std::string> arguments;
        int code;
        std::string error;
    };
    // Code 2 marks a usage error and 1 a refused request; only the start of the error output is
    // compared, so the first cases match whatever usage text follows.
    const std::vector<Case> cases = {
        {{"encode", "--codec", "rgb", "--fps", "25", out}, 2, "usage: hearth-tool video encode"},
        {{"encode", "--fps", "25", out, frames[0]}, 2, "usage: hearth-tool video encode"},
        {{"encode", "--codec", "rgb", out, frames[0]}, 2, "usage: hearth-tool video encode"},
        {{"encode", "--codec", "rgb", "--fps", "25", "--size", "4", out, frames[0]}, 2, "usage:"},
        {{"encode", "--codec", "h264", "--fps", "25", out, frames[0]}, 1,
         "hearth-tool video encode: unknown codec 'h264' (rgb, rgba or xvid)\n"},
        {{"encode", "--codec", "rgb", "--fps", "0", out, frames[0]}, 1,
         "hearth-tool video encode: --fps must be above 0 and at most 1000\n"},
        {{"encode", "--codec", "rgb", "--fps", "fast", out, frames[0]}, 1,
         "hearth-tool video encode: --fps wants a number, not 'fast'\n"},
        {{"encode", "--codec", "xvid", "--fps", "25", "--keyint", "0", out, frames[0]}, 1,
         "hearth-tool video encode: --keyint must be 1 or more\n"},
        {{"encode", "--codec", "rgb", "--fps", "25", out, frames[0], other}, 1,
         "hearth-tool video encode: '" + other + "' is 5 x 4; the film is 4 x 4\n"},
        {{"encode", "--codec", "rgb", "--fps", "25", out, frames[0], text}, 1,
         "hearth-tool video encode: '" + text + "' is not a PNG picture"},
        {{"encode", "--codec", "rgb", "--fps", "25", "--sound", text, out, frames[0]}, 1,
         "hearth-tool video encode: '" + text + "' is neither a WAV nor an MP3 file\n"},
        {{"encode", "--codec", "rgb", "--fps", "25", out, File("missing.png")}, 1,
         "hearth-tool video encode: cannot read '" + File("missing.png") + "'"},
        {{"info", text}, 1, "hearth-tool video info: " + text + ": Decode:Invalid iVideo file signature\n"},
        {{"info"}, 2, "usage: hearth-tool video encode"},
        {{"play", out}, 2, "usage: hearth-tool video encode"},
    };
    // After every case the folder must hold only frame0.png, frame1.png, other.png, notes.txt and
    // film.iv, the five files written here.
    for (const Case& c : cases) {
        const ToolRun run = RunVideo(c.arguments);
        EXPECT_EQ(run.code, c.code) << c.arguments[0] << " " << c.error;
        EXPECT_EQ(run.err.substr(0, c.error.size()), c.error);
        // Each failing request, whatever its reason, must leave the earlier film in place.
        EXPECT_EQ(TempFolder::Read(out), "the film before") << c.error;
    }
    // Nothing but the output and the inputs: no temporary files left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()), {}), 5);
}

TEST_F(ToolVideoTest, AKeyIntervalForUncompressedFramesIsOnlyWarnedAbout)
{
    // A key interval with the rgb codec is accepted, with only a warning on the error stream.
    const ToolRun run = Encode({"--codec", "rgb", "--fps", "25", "--keyint", "5"}, File("film.iv"),
                               WriteFrames({Numbered(2, 2, 0), Numbered(2, 2, 1)}));
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err,
              "hearth-tool video encode: warning: --keyint is for xvid only; every rgb frame is a key frame\n");
    // The film still marks both frames as key frames.
    EXPECT_NE(RunVideo({"info", File("film.iv")}).out.find("keyframes: 0,1\n"), std::string::npos);
}
