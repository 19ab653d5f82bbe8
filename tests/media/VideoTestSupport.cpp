/*
 * Builds test pictures and films, reads values out of encoded film bytes, and compares decoded
 * pictures for the video tests. Picture builders feed MakeFilm, which runs a registered codec
 * through TiVideoWriter in memory. The byte helpers read the index that the film ends with to find
 * key-frame records. The comparison helpers measure how close a decoded picture is to its source,
 * and FilmPlayer loads a film's bytes into a decoder.
 */
#include "VideoTestSupport.h"

#include "core/Files.h"
#include "core/Streams.h"
#include "media/VideoContainer.h"
#include "media/iVideos.h"
#include "media/iXvid.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

std::unique_ptr<TiBitmap> NumberedPicture(int32_t width, int32_t height, int32_t frame, TiBitmapStyle style)
{
    auto picture = std::make_unique<TiBitmap>();
    picture->SetStyle(style);
    picture->SetSize(width, height);
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            // The frame number goes in the low byte, x in the next byte and y in the byte above,
            // so a decoded pixel shows where it came from. Only 32-bit pictures get alpha; for
            // example, frame 3 at x=2, y=1 is 0x06010203.
            const uint32_t alpha = style == ibColor32 ? uint32_t(frame + x + y) & 0xFF : 0;
            picture->SetPixel(x, y, alpha << 24 | (uint32_t(y) & 0xFF) << 16 | (uint32_t(x) & 0xFF) << 8 |
                                        (uint32_t(frame) & 0xFF));
        }
    }
    return picture;
}

std::unique_ptr<TiBitmap> SmoothPicture(int32_t width, int32_t height, int32_t frame)
{
    auto picture = std::make_unique<TiBitmap>();
    picture->SetStyle(ibColor24);
    picture->SetSize(width, height);
    // Waves that travel 4 pixels a frame and a soft spot that crosses the picture.
    const double cx = width * (0.2 + 0.6 * ((frame * 3) % 100) / 100.0);
    const double cy = height / 2.0;
    const double spread = 2.0 * std::pow(std::max(width, height) / 8.0, 2);
    for (int32_t y = 0; y < height; ++y) {
        uint8_t* row = picture->ScanLine(y);
        for (int32_t x = 0; x < width; ++x) {
            const double spot = 70.0 * std::exp(-(std::pow(x - cx, 2) + std::pow(y - cy, 2)) / spread);
            const double wave = 60.0 * std::sin((x + 4.0 * frame) / 9.0) * std::cos(y / 13.0);
            // The channel values stay in 0..255, so the casts never wrap. Red is below 170, green
            // is at most 60 + 100 + 70 = 230, and blue stays between 60 and 180.
            row[x * 3 + 0] = static_cast<uint8_t>(50 + 120.0 * x / std::max(width, 1));
            row[x * 3 + 1] = static_cast<uint8_t>(60 + 100.0 * y / std::max(height, 1) + spot);
            row[x * 3 + 2] = static_cast<uint8_t>(120 + wave);
        }
    }
    return picture;
}

std::string MakeFilm(const TFilmPlan& plan)
{
    TiVideoHeader header;
    header.Width = plan.Width;
    header.Height = plan.Height;
    header.FPS = plan.FPS;
    header.Soundtrack = plan.Soundtrack;
    header.Codec = plan.Codec;
    std::unique_ptr<TiVideoCodec> codec = RegisterFind(plan.Codec).Create();
    // Key interval and quantizer only apply to the XVID codec. Other codecs run with their own
    // settings.
    if (auto* xvid = dynamic_cast<TiVideoCodecXVID*>(codec.get())) {
        xvid->SetKeyInterval(plan.KeyInterval);
        xvid->SetQuantizer(plan.Quantizer);
    }
    TMemoryStream stream;
    TiVideoWriter writer(stream, header, *codec);
    for (int32_t frame = 0; frame < plan.Frames; ++frame)
        writer.AddFrame(*plan.Picture(plan.Width, plan.Height, frame));
    // Finish must come before Bytes so that the film's closing data is in the stream.
    writer.Finish();
    return stream.Bytes();
}

int32_t IntegerAt(const std::string& bytes, size_t offset)
{
    int32_t value = 0;
    // memcpy reads four bytes in machine byte order from any offset, aligned or not.
    std::memcpy(&value, bytes.data() + offset, 4);
    return value;
}

void PatchInteger(std::string& bytes, size_t offset, int32_t value)
{
    std::memcpy(bytes.data() + offset, &value, 4);
}

size_t IndexOffset(const std::string& film)
{
    // The index's offset is stored 8 bytes before the film's end.
    return static_cast<size_t>(IntegerAt(film, film.size() - 8));
}

size_t KeyFrameRecordOffset(const std::string& film, int32_t frame)
{
    const size_t index = IndexOffset(film);
    // The index is a count followed by 8-byte pairs of frame number and record offset. For
    // example, the second pair's frame is at index + 12.
    const int32_t count = IntegerAt(film, index);
    for (int32_t i = 0; i < count; ++i) {
        if (IntegerAt(film, index + 4 + 8 * i) == frame)
            return static_cast<size_t>(IntegerAt(film, index + 8 + 8 * i));
    }
    // If the frame has no key-frame entry, the result is 0.
    return 0;
}

std::string CodecLibraryFolder()
{
    // The build writes the program's data folder "title" beside "tests".
    return ExtractFilePath(ProgramFileName()) + "..\\title\\";
}

double PictureSimilarity(const TiBitmap& a, const TiBitmap& b, int32_t width, int32_t height)
{
    double sum = 0;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t p = a.GetPixel(x, y);
            const uint32_t q = b.GetPixel(x, y);
            for (int shift = 0; shift < 24; shift += 8) {
                const double d = double((p >> shift) & 0xFF) - double((q >> shift) & 0xFF);
                sum += d * d;
            }
        }
    }
    const double mean = sum / (3.0 * width * height);
    // This is a peak signal-to-noise ratio over the low three bytes, with alpha ignored. A mean
    // squared error of 1 gives 10 * log10(65025) ≈ 48.1. Identical pictures would divide by zero,
    // so they return 99 instead.
    return mean == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mean);
}

std::string ColorBytes(const TiBitmap& picture, int32_t width, int32_t height)
{
    std::string bytes;
    for (int32_t y = 0; y < height; ++y) {
        for (int32_t x = 0; x < width; ++x) {
            const uint32_t pixel = picture.GetPixel(x, y);
            // Three bytes per pixel, lowest byte first, with alpha left out.
            bytes += static_cast<char>(pixel & 0xFF);
            bytes += static_cast<char>((pixel >> 8) & 0xFF);
            bytes += static_cast<char>((pixel >> 16) & 0xFF);
        }
    }
    return bytes;
}

int LargestDifference(const std::string& a, const std::string& b)
{
    // Strings of different lengths start at 256, above any single-byte difference, so a size
    // mismatch always reads as worse than any sample error.
    int largest = a.size() == b.size() ? 0 : 256;
    for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
        largest = std::max(largest, std::abs(int(uint8_t(a[i])) - int(uint8_t(b[i]))));
    return largest;
}

bool FilmPlayer::Play(const std::string& bytes)
{
    // The decoder is made inactive before its stream is replaced, so it does not read from the
    // film while that film is being overwritten. The return value tells whether the new bytes
    // could be opened.
    decoder.SetActive(false);
    film = TMemoryStream(bytes);
    decoder.SetStream(&film);
    decoder.SetActive(true);
    return decoder.Active();
}
