/*
 * Runs hearth-tool's "video" subcommand. "encode" parses its options into a TEncodeRequest and
 * reads an optional soundtrack and the first PNG, which fixes the film's size. It makes the codec
 * through FilmCodec, then writes every frame through a TiVideoWriter inside WriteReplacing,
 * reading the later PNGs one at a time. "info" loads a film into memory, reads its header and
 * key-frame list, and prints them as "name: value" lines. RunVideoCommand dispatches on the first
 * word: usage errors give exit code 2 with the usage text, other failures exit code 1.
 */
#include "ToolVideo.h"

#include "ToolFiles.h"

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "imaging/iBitmaps.h"
#include "media/VideoCodecLibrary.h"
#include "media/VideoContainer.h"
#include "media/iVideos.h"
#include "media/iXvid.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <ostream>
#include <png.h>

namespace fs = std::filesystem;

namespace {

const char* const kUsage =
    "usage: hearth-tool video encode --codec rgb|rgba|xvid --fps F [--keyint N] [--sound FILE] OUT FRAME.png...\n"
    "       hearth-tool video info FILE\n";

// KeyIntervalGiven tells an explicit --keyint apart from the default 25, so that only an explicit
// one draws the warning for rgb or rgba.
struct TEncodeRequest {
    std::string Codec; // "RGB", "RGBA" or "XVID"
    double FPS = 0;
    int32_t KeyInterval = 25;
    bool KeyIntervalGiven = false;
    std::string Sound;
    std::string Out;
    std::vector<std::string> Frames;
};

template <class T>
T ParseNumber(const std::string& text, const char* option)
{
    T value{};
    // The whole text must be the number: from_chars takes no leading spaces or plus sign, and
    // "25x" stops early and is refused.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw EToolError(std::string(option) + " wants a number, not '" + text + "'");
    return value;
}

TEncodeRequest ParseEncode(const ToolArguments& arguments)
{
    static const std::map<std::string, std::string> codecs = {{"rgb", "RGB"}, {"rgba", "RGBA"}, {"xvid", "XVID"}};
    TEncodeRequest request;
    bool fpsGiven = false;
    std::vector<std::string> positional;
    // Each of the four options takes the next word as its value, and a repeated option keeps its
    // last value. Any other word starting with "--" is a usage error, and all remaining words are
    // positional, in order.
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& word = arguments[i];
        const bool option = word == "--codec" || word == "--fps" || word == "--keyint" || word == "--sound";
        if (!option) {
            if (word.starts_with("--"))
                throw EUsageError();
            positional.push_back(word);
            continue;
        }
        // An option as the last word has no value.
        if (i + 1 == arguments.size())
            throw EUsageError();
        const std::string& value = arguments[++i];
        if (word == "--codec") {
            const auto codec = codecs.find(value);
            if (codec == codecs.end())
                throw EToolError("unknown codec '" + value + "' (rgb, rgba or xvid)");
            request.Codec = codec->second;
        } else if (word == "--fps") {
            request.FPS = ParseNumber<double>(value, "--fps");
            fpsGiven = true;
        } else if (word == "--keyint") {
            request.KeyInterval = ParseNumber<int32_t>(value, "--keyint");
            request.KeyIntervalGiven = true;
        } else {
            request.Sound = value;
        }
    }
    // At least two positional words are needed: OUT and one frame.
    if (request.Codec.empty() || !fpsGiven || positional.size() < 2)
        throw EUsageError();
    // from_chars accepts "inf" and "nan" for a double, and NaN would pass both comparisons, so
    // finiteness is checked first.
    if (!std::isfinite(request.FPS) || request.FPS <= 0 || request.FPS > 1000)
        throw EToolError("--fps must be above 0 and at most 1000");
    if (request.KeyInterval < 1)
        throw EToolError("--keyint must be 1 or more");
    // "encode --codec rgb --fps 25 out.film a.png b.png" gives Codec "RGB", FPS 25, Out "out.film"
    // and Frames a.png, b.png.
    request.Out = positional[0];
    request.Frames.assign(positional.begin() + 1, positional.end());
    return request;
}

// A soundtrack must be a whole WAV or MP3 file: the player hands it to the
// mixer, which tells the two apart by the RIFF WAVE header.
void CheckSoundtrack(const std::string& path, const std::string& bytes)
{
    // Gives 0 past the end, so an empty or short file fails every test below rather than being
    // indexed beyond its size.
    const auto byte = [&](size_t i) { return i < bytes.size() ? static_cast<uint8_t>(bytes[i]) : 0; };
    const bool wav = bytes.size() >= 12 && bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "WAVE") == 0;
    const bool id3 = bytes.compare(0, 3, "ID3") == 0;
    // An MPEG audio frame starts with eleven set bits: 0xFF, then the top three bits of the next
    // byte.
    const bool mpegFrame = byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0;
    if (!wav && !id3 && !mpegFrame)
        throw EToolError("'" + path + "' is neither a WAV nor an MP3 file");
}

// A PNG picture as blue, green, red and alpha bytes (alpha 255 opaque), the
// samples as stored. The pictures' size is checked against the player's limits
// before their pixels are read.
struct TPngPicture {
    uint32_t Width = 0;
    uint32_t Height = 0;
    std::vector<uint8_t> Pixels;
};

TPngPicture ReadPng(const std::string& path)
{
    const std::string bytes = ReadToolFile(path);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    // Beginning the read parses only the header, so the size is known before any pixel buffer is
    // made.
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
        throw EToolError("'" + path + "' is not a PNG picture: " + image.message);
    TPngPicture picture;
    picture.Width = image.width;
    picture.Height = image.height;
    // The limits are checked before the pixels are allocated, with the product of the sides taken
    // in 64 bits.
    if (image.width > VideoMaxSide || image.height > VideoMaxSide ||
        int64_t(image.width) * image.height > VideoMaxPixels) {
        // Frees libpng's state here because finish_read, which would end the read, is not reached.
        png_image_free(&image);
        throw EToolError("'" + path + "' is larger than a film frame may be (4096 a side, 3840 x 2160 in all)");
    }
    // libpng converts whatever the file holds to four bytes a pixel in blue, green, red, alpha
    // order; a row stride of 0 means packed rows.
    image.format = PNG_FORMAT_BGRA;
    picture.Pixels.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr))
        throw EToolError("'" + path + "' cannot be read: " + image.message);
    return picture;
}

// The picture as a frame of the codec: colours only, or (RGBA) with the
// alpha channel turned into the title's transparency byte.
std::unique_ptr<TiBitmap> FramePicture(const TPngPicture& png, bool withTransparency)
{
    auto picture = std::make_unique<TiBitmap>();
    picture->SetStyle(withTransparency ? ibColor32 : ibColor24);
    picture->SetSize(static_cast<int32_t>(png.Width), static_cast<int32_t>(png.Height));
    const int pixelBytes = withTransparency ? 4 : 3;
    for (uint32_t y = 0; y < png.Height; ++y) {
        // Source rows are Width × 4 bytes, while destination pixels step by 3 or 4 bytes.
        const uint8_t* source = png.Pixels.data() + size_t(y) * png.Width * 4;
        uint8_t* row = picture->ScanLine(static_cast<int32_t>(y));
        for (uint32_t x = 0; x < png.Width; ++x, source += 4, row += pixelBytes) {
            // Blue, green and red are copied as they are.
            std::memcpy(row, source, 3);
            if (withTransparency)
                row[3] = static_cast<uint8_t>(255 - source[3]);
        }
    }
    return picture;
}

std::unique_ptr<TiVideoCodec> MakeCodec(const TEncodeRequest& request)
{
    return FilmCodec(request.Codec, request.KeyInterval);
}

int Encode(const ToolArguments& arguments, ToolOutput output)
{
    const TEncodeRequest request = ParseEncode(arguments);
    // Only a warning: encoding goes on, and the key interval is handed to FilmCodec, which uses it
    // for xvid only.
    if (request.KeyIntervalGiven && request.Codec != "XVID")
        output.err << "hearth-tool video encode: warning: --keyint is for xvid only; every "
                   << (request.Codec == "RGB" ? "rgb" : "rgba") << " frame is a key frame\n";

    TiVideoHeader header;
    header.FPS = request.FPS;
    header.Codec = request.Codec;
    std::vector<std::string> inputs = request.Frames;
    // The soundtrack joins the frames in inputs, so that OUT may name none of them.
    if (!request.Sound.empty())
        inputs.push_back(request.Sound);
    RefuseOverwritingInput(request.Out, inputs);
    if (!request.Sound.empty()) {
        // The soundtrack is kept whole in the header, its bytes unchanged.
        header.Soundtrack = ReadToolFile(request.Sound);
        CheckSoundtrack(request.Sound, *header.Soundtrack);
    }
    // The first picture sets the size; reading it first also catches a bad
    // picture before anything is written.
    const bool withTransparency = request.Codec == "RGBA";
    TPngPicture first = ReadPng(request.Frames[0]);
    header.Width = static_cast<int32_t>(first.Width);
    header.Height = static_cast<int32_t>(first.Height);
    // The codec, and for xvid its library, is made before WriteReplacing is called.
    std::unique_ptr<TiVideoCodec> codec = MakeCodec(request);

    WriteReplacing(request.Out, [&](TStream& stream) {
        TiVideoWriter writer(stream, header, *codec);
        writer.AddFrame(*FramePicture(first, withTransparency));
        first = {}; // its pixels are no longer needed
        for (size_t i = 1; i < request.Frames.size(); ++i) {
            const TPngPicture png = ReadPng(request.Frames[i]);
            // Every later frame must match the first frame's size.
            if (int32_t(png.Width) != header.Width || int32_t(png.Height) != header.Height)
                throw EToolError("'" + request.Frames[i] + "' is " + std::to_string(png.Width) + " x " +
                                 std::to_string(png.Height) + "; the film is " + std::to_string(header.Width) +
                                 " x " + std::to_string(header.Height));
            writer.AddFrame(*FramePicture(png, withTransparency));
        }
        // Called once, after the last frame.
        writer.Finish();
    });
    return 0;
}

std::string FormatNumber(double value)
{
    char text[32];
    // to_chars gives the shortest text that reads back as the same double: 25 prints "25" and
    // 29.97 prints "29.97".
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

int Info(const ToolArguments& arguments, ToolOutput output)
{
    if (arguments.size() != 1)
        throw EUsageError();
    const std::string& path = arguments[0];
    const std::string bytes = ReadToolFile(path);
    TMemoryStream film;
    // The whole file is copied into a memory stream, which is rewound so reading starts at its
    // first byte.
    film.WriteBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
    film.SetPosition(0);
    TiVideoHeader header;
    std::vector<TiVideoKeyFrame> keyFrames;
    try {
        header = ReadVideoHeader(film, nullptr);
        keyFrames = ReadVideoKeyFrames(film, nullptr);
    } catch (const EReadError& error) {
        // The reader ran out of film where the header said there was more.
        throw EToolError(path + ": the film is truncated or damaged (" + error.what() + ")");
    } catch (const Exception& error) {
        throw EToolError(path + ": " + error.what());
    }
    std::string keys;
    // Key-frame numbers are joined by commas, for example "0,25,50"; with none, the line is left
    // empty.
    for (const TiVideoKeyFrame& keyFrame : keyFrames) {
        if (!keys.empty())
            keys += ',';
        keys += std::to_string(keyFrame.Frame);
    }
    output.out << "version: " << header.Version << '\n'
               << "width: " << header.Width << '\n'
               << "height: " << header.Height << '\n'
               << "fps: " << FormatNumber(header.FPS) << '\n'
               << "frames: " << header.FrameCount << '\n'
               << "codec: " << header.Codec << '\n'
               << "keyframes: " << keys << '\n'
               << "soundtrack: " << (header.Soundtrack ? header.Soundtrack->size() : 0) << '\n';
    return 0;
}

} // namespace

std::unique_ptr<TiVideoCodec> FilmCodec(const std::string& signature, int32_t keyInterval)
{
    // The registered codec whose signature is "RGB", "RGBA" or "XVID".
    std::unique_ptr<TiVideoCodec> codec = RegisterFind(signature).Create();
    if (auto* xvid = dynamic_cast<TiVideoCodecXVID*>(codec.get())) {
        // The xvidcore library is loaded only while none is loaded, so later xvid codecs reuse it.
        if (!CodecLibraryLoaded()) {
            // The system's xvidcore, which the title's "link2.i" is a copy of.
            try {
                LoadCodecLibraryFile(SystemCodecLibraryFile());
            } catch (const Exception& error) {
                throw EToolError("the xvidcore library " + SystemCodecLibraryFile() + " cannot be loaded: " +
                                 error.what());
            }
        }
        // Only xvid takes the key interval; rgb and rgba codecs return without it.
        xvid->SetKeyInterval(keyInterval);
    }
    return codec;
}

int RunVideoCommand(const ToolArguments& arguments, ToolOutput output)
{
    // With no words at all the verb is empty, which falls through to the usage error.
    const std::string verb = arguments.empty() ? std::string() : arguments[0];
    const ToolArguments rest =
        arguments.empty() ? ToolArguments() : ToolArguments(arguments.begin() + 1, arguments.end());
    // Help goes to standard output with exit code 0; the same text after a usage error goes to
    // standard error with exit code 2.
    if (verb == "--help" || verb == "-h") {
        output.out << kUsage;
        return 0;
    }
    try {
        if (verb == "encode")
            return Encode(rest, output);
        if (verb == "info")
            return Info(rest, output);
        throw EUsageError();
    } catch (const EUsageError&) {
        output.err << kUsage;
        return 2;
    } catch (const std::exception& error) {
        output.err << "hearth-tool video " << verb << ": " << error.what() << '\n';
    }
    return 1;
}
