#pragma once
// Shared helpers of the video tests: pictures that tell frames apart, films
// written in memory, byte patches that damage them, the codec library's folder.

#include "core/Streams.h"
#include "imaging/iBitmaps.h"
#include "media/iVideos.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// A picture of frame whose pixels tell frame, column and row apart: blue is
// the frame number, green the column, red the row (all modulo 256); in
// ibColor32 the alpha byte is (frame + column + row) modulo 256.
std::unique_ptr<TiBitmap> NumberedPicture(int32_t width, int32_t height, int32_t frame,
                                          TiBitmapStyle style = ibColor24);
// A smooth picture of frame (soft gradients and a moving disc), the kind of
// picture an MPEG-4 encoder keeps close to the source.
std::unique_ptr<TiBitmap> SmoothPicture(int32_t width, int32_t height, int32_t frame);

struct TFilmPlan {
    std::string Codec = "RGB";
    int32_t Width = 8;
    int32_t Height = 6;
    int32_t Frames = 30;
    double FPS = 25.0;
    std::optional<std::string> Soundtrack;
    // XVID only.
    int32_t KeyInterval = 25;
    int32_t Quantizer = 3;
    std::function<std::unique_ptr<TiBitmap>(int32_t width, int32_t height, int32_t frame)> Picture =
        [](int32_t width, int32_t height, int32_t frame) { return NumberedPicture(width, height, frame); };
};

// The bytes of a film written as TFilmPlan describes it.
std::string MakeFilm(const TFilmPlan& plan);

int32_t IntegerAt(const std::string& bytes, size_t offset);
void PatchInteger(std::string& bytes, size_t offset, int32_t value);
// Byte offsets in a film's header.
inline constexpr size_t VersionOffset = 6;
inline constexpr size_t WidthOffset = 10;
inline constexpr size_t HeightOffset = 14;
inline constexpr size_t FrameCountOffset = 26;
// Where the index starts (from the trailer).
size_t IndexOffset(const std::string& film);
// Where frame's record starts (from the index; frame must be a key frame).
size_t KeyFrameRecordOffset(const std::string& film, int32_t frame);

// The folder (title form, ending in "\") where the build puts "link2.i".
std::string CodecLibraryFolder();

// The mean square difference per colour byte over width x height pixels of
// two pictures, as a peak signal-to-noise ratio in decibels (99 when equal).
double PictureSimilarity(const TiBitmap& a, const TiBitmap& b, int32_t width, int32_t height);
// The blue, green and red bytes of width x height pixels, row by row.
std::string ColorBytes(const TiBitmap& picture, int32_t width, int32_t height);
// The largest difference between two byte strings of equal length, byte by byte.
int LargestDifference(const std::string& a, const std::string& b);

// A decoder and the film it plays, as the scene's video item keeps them.
struct FilmPlayer {
    // Opens the film; true when the decoder became active.
    bool Play(const std::string& bytes);

    TMemoryStream film;
    TiVideoDecoder decoder;
};
