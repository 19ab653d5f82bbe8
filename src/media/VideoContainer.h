#pragma once
// The iVideo file, the container of the title's films. All integers are
// signed 32-bit little-endian:
//
//   "iVideo"                     6 bytes
//   version                      1 or 2
//   width, height                frame size in pixels
//   frame rate                   8-byte IEEE double, frames per second
//   frame count
//   soundtrack (version 2 only)  length n, then n bytes: a whole WAV or MP3 file
//   codec signature              length, then each byte inverted ("RGB", "RGBA", "XVID")
//   frame records                length L, then L bytes; frame 0 first
//   key-frame index              count k, then k pairs (frame number, byte
//                                position of that frame's record)
//   trailer                      byte position of the index, then 4 bytes not read
//
// Limits the reader holds a file to, so that no file can make the player
// reserve more than it could show: a frame at most 4096 pixels a side and no
// more pixels than a 3840 x 2160 picture; a frame count of 0 or more; a
// key-frame index with an entry for frame 0 first, frame numbers rising and no
// negative position.
// Lengths are checked against the bytes the file holds before anything is
// reserved for them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

class TObject;
class TStream;
class TiBitmap;
class TiVideoCodec;

inline constexpr int32_t VideoMaxSide = 4096;
inline constexpr int64_t VideoMaxPixels = 3840 * 2160;

// Everything before the frame records.
struct TiVideoHeader {
    int32_t Version = 1;
    int32_t Width = 0;
    int32_t Height = 0;
    double FPS = 25.0;
    int32_t FrameCount = 0;
    // The soundtrack's bytes; present exactly in version-2 files.
    std::optional<std::string> Soundtrack;
    std::string Codec;
};

// A random-access point: a frame and the byte position of its record.
struct TiVideoKeyFrame {
    int32_t Frame = 0;
    int32_t Position = 0;
};

// Reads the header from the start of the stream, leaving the stream at the
// first frame record. Errors are raised for reporter with the operation
// "Decode": "Invalid iVideo file signature", "Invalid iVideo file version",
// "Invalid iVideo frame size", "Invalid iVideo frame count"; short reads raise
// the stream reading errors.
TiVideoHeader ReadVideoHeader(TStream& stream, const TObject* reporter);

// Reads the key-frame index through the trailer and returns to the stream's
// position. An index that breaks the limits above raises "Decode", "Invalid
// iVideo key-frame index" for reporter; short reads raise the stream reading
// errors.
std::vector<TiVideoKeyFrame> ReadVideoKeyFrames(TStream& stream, const TObject* reporter);

// Writes an iVideo file: the header, one record per picture through the
// codec, then the key-frame index and the trailer. The file is version 2 when
// the header carries a soundtrack, else version 1; its frame count is the
// number of pictures added. The codec must be of the class the header's codec
// signature names.
class TiVideoWriter {
public:
    // Writes the header and begins encoding: the codec gets the stream, the
    // size and the frame rate.
    TiVideoWriter(TStream& stream, const TiVideoHeader& header, TiVideoCodec& codec);
    TiVideoWriter(const TiVideoWriter&) = delete;
    TiVideoWriter& operator=(const TiVideoWriter&) = delete;

    // Encodes the picture as the next frame; a key frame joins the index.
    void AddFrame(const TiBitmap& picture);
    // Ends encoding, writes the index and the trailer, and puts the number of
    // frames into the header.
    void Finish();

    int32_t FrameCount() const { return frameCount_; }
    const std::vector<TiVideoKeyFrame>& KeyFrames() const { return keyFrames_; }

private:
    // The stream's position as the file stores positions; raises when the
    // file has grown past what a 32-bit position reaches.
    int32_t Position() const;

    TStream& stream_;
    TiVideoCodec& codec_;
    int64_t frameCountPosition_ = 0;
    int32_t frameCount_ = 0;
    std::vector<TiVideoKeyFrame> keyFrames_;
};
