/*
 * Reads and writes the iVideo container. ReadVideoHeader reads and checks the header in file
 * order. ReadVideoKeyFrames follows the trailer to the index and then restores the stream
 * position. TiVideoWriter writes the header with a frame count of 0, lets the codec write one
 * record per AddFrame, and in Finish writes the index and trailer and then goes back to store the
 * real frame count. The calls must come in the order constructor, AddFrame for each picture, then
 * Finish once.
 */
#include "media/VideoContainer.h"

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "core/iFunctions.h"
#include "media/iVideos.h"

#include <algorithm>
#include <limits>

namespace {

constexpr char kSignature[] = "iVideo";
constexpr int kSignatureLength = 6;
constexpr int kTrailerLength = 8;

[[noreturn]] void RaiseDecodeError(const TObject* reporter, const std::string& text)
{
    RaiseObjectError(reporter, "Decode", text);
}

// Moves to position; a position the stream cannot take fails like the
// integer read that follows it.
void SeekForInteger(TStream& stream, int64_t position)
{
    // A Seek result other than the requested position counts as failure, as does a negative
    // target, and either raises the same error a short integer read would.
    if (position < 0 || stream.Seek(position, TSeekOrigin::soBeginning) != position)
        throw EReadError("iStreamReadInteger - read error");
}

int64_t BytesLeft(TStream& stream)
{
    return stream.Size() - stream.Position();
}

bool FrameSizeAllowed(int32_t width, int32_t height)
{
    // A negative side counts as 0, as the player takes it.
    const int64_t x = std::max(width, 0);
    const int64_t y = std::max(height, 0);
    // Products are taken in 64 bits: 4096 x 4096 passes both side checks, but its 16,777,216
    // pixels exceed 8,294,400 (3840 x 2160), so it is refused.
    return x <= VideoMaxSide && y <= VideoMaxSide && x * y <= VideoMaxPixels;
}

std::string ReadSoundtrack(TStream& stream)
{
    const int32_t length = StreamReadInteger(stream);
    // The length is checked against the bytes left before the string is sized, so a length of
    // 2,000,000,000 in a small file fails as a read error instead of reserving that much memory.
    if (length < 0 || length > BytesLeft(stream))
        throw EReadError("iStreamRead - read error");
    std::string bytes(static_cast<size_t>(length), '\0');
    StreamRead(stream, bytes.data(), length);
    return bytes;
}

bool IndexValid(const std::vector<TiVideoKeyFrame>& keyFrames)
{
    // An empty index fails here, and the strict less-or-equal test below also rejects a repeated
    // frame number.
    if (keyFrames.empty() || keyFrames.front().Frame != 0)
        return false;
    for (size_t i = 0; i < keyFrames.size(); ++i) {
        if (keyFrames[i].Position < 0 || (i > 0 && keyFrames[i].Frame <= keyFrames[i - 1].Frame))
            return false;
    }
    return true;
}

void WriteDouble(TStream& stream, double value)
{
    static_assert(sizeof(double) == 8, "frame rates are stored as 8-byte doubles");
    StreamWrite(stream, &value, sizeof value);
}

void WriteInvertedString(TStream& stream, const std::string& text)
{
    // Each byte is bitwise inverted before writing; for example 'R' (0x52) is stored as 0xAD.
    std::string inverted = text;
    for (char& c : inverted)
        c = static_cast<char>(~static_cast<unsigned char>(c));
    StreamWriteInteger(stream, static_cast<int32_t>(inverted.size()));
    StreamWrite(stream, inverted.data(), static_cast<int64_t>(inverted.size()));
}

} // namespace

TiVideoHeader ReadVideoHeader(TStream& stream, const TObject* reporter)
{
    // Always starts from byte 0, whatever position the stream had before the call.
    stream.SetPosition(0);
    if (StreamReadChars(stream, kSignatureLength) != kSignature)
        RaiseDecodeError(reporter, "Invalid iVideo file signature");
    TiVideoHeader header;
    header.Version = StreamReadInteger(stream);
    if (header.Version != 1 && header.Version != 2)
        RaiseDecodeError(reporter, "Invalid iVideo file version");
    header.Width = StreamReadInteger(stream);
    header.Height = StreamReadInteger(stream);
    header.FPS = StreamReadDouble(stream);
    header.FrameCount = StreamReadInteger(stream);
    if (!FrameSizeAllowed(header.Width, header.Height))
        RaiseDecodeError(reporter, "Invalid iVideo frame size");
    if (header.FrameCount < 0)
        RaiseDecodeError(reporter, "Invalid iVideo frame count");
    if (header.Version == 2)
        header.Soundtrack = ReadSoundtrack(stream);
    header.Codec = StreamReadString(stream);
    return header;
}

std::vector<TiVideoKeyFrame> ReadVideoKeyFrames(TStream& stream, const TObject* reporter)
{
    const int64_t kept = stream.Position();
    // The index position sits 8 bytes before the end; in a file shorter than 8 bytes this target
    // is negative and fails as a read error.
    SeekForInteger(stream, stream.Size() - kTrailerLength);
    SeekForInteger(stream, StreamReadInteger(stream));
    const int32_t count = StreamReadInteger(stream);
    // A count below 1 is refused here; a count larger than the file can hold reaches the end of
    // the stream inside the loop and raises a read error.
    if (count < 1)
        RaiseDecodeError(reporter, "Invalid iVideo key-frame index");
    std::vector<TiVideoKeyFrame> keyFrames;
    // Reserve only what the file can hold; a larger count ends in a read error.
    keyFrames.reserve(static_cast<size_t>(std::min<int64_t>(count, BytesLeft(stream) / 8)));
    for (int32_t i = 0; i < count; ++i) {
        TiVideoKeyFrame keyFrame;
        keyFrame.Frame = StreamReadInteger(stream);
        keyFrame.Position = StreamReadInteger(stream);
        keyFrames.push_back(keyFrame);
    }
    if (!IndexValid(keyFrames))
        RaiseDecodeError(reporter, "Invalid iVideo key-frame index");
    // Reached only on success; a raised error leaves the stream wherever reading stopped.
    stream.SetPosition(kept);
    return keyFrames;
}

// --- TiVideoWriter ---

TiVideoWriter::TiVideoWriter(TStream& stream, const TiVideoHeader& header, TiVideoCodec& codec)
    : stream_(stream), codec_(codec)
{
    StreamWrite(stream_, kSignature, kSignatureLength);
    // Version 2 exactly when a soundtrack is given, so the reader knows to expect the soundtrack
    // block.
    StreamWriteInteger(stream_, header.Soundtrack ? 2 : 1);
    StreamWriteInteger(stream_, header.Width);
    StreamWriteInteger(stream_, header.Height);
    WriteDouble(stream_, header.FPS);
    // The spot is remembered so that Finish can overwrite the 0 written here with the number of
    // frames actually added.
    frameCountPosition_ = stream_.Position();
    StreamWriteInteger(stream_, 0);
    if (header.Soundtrack) {
        StreamWriteInteger(stream_, static_cast<int32_t>(header.Soundtrack->size()));
        StreamWrite(stream_, header.Soundtrack->data(), static_cast<int64_t>(header.Soundtrack->size()));
    }
    WriteInvertedString(stream_, header.Codec);
    // Called only for its check: it raises if the header has already pushed the file past the
    // 32-bit position range.
    Position();

    // The codec gets the same stream, so the frame records it writes follow the header directly.
    codec_.SetStream(&stream_);
    codec_.SetVideoSizeX(header.Width);
    codec_.SetVideoSizeY(header.Height);
    codec_.SetVideoFPS(header.FPS);
    codec_.EncodeBegin();
}

void TiVideoWriter::AddFrame(const TiBitmap& picture)
{
    // Taken before encoding, so an index entry points at the start of this frame's record; a true
    // result from EncodeFrame marks the frame as a key frame.
    const int32_t position = Position();
    if (codec_.EncodeFrame(picture))
        keyFrames_.push_back(TiVideoKeyFrame{frameCount_, position});
    ++frameCount_;
}

void TiVideoWriter::Finish()
{
    codec_.EncodeEnd();
    // Taken after EncodeEnd, so whatever EncodeEnd writes lands before the index.
    const int32_t indexPosition = Position();
    StreamWriteInteger(stream_, static_cast<int32_t>(keyFrames_.size()));
    for (const TiVideoKeyFrame& keyFrame : keyFrames_) {
        StreamWriteInteger(stream_, keyFrame.Frame);
        StreamWriteInteger(stream_, keyFrame.Position);
    }
    // The trailer: the index position, then a 0 that ReadVideoKeyFrames never reads.
    StreamWriteInteger(stream_, indexPosition);
    StreamWriteInteger(stream_, 0);
    Position(); // the whole file within reach of its positions
    const int64_t end = stream_.Position();
    // Goes back to patch the header's frame count, then returns to the end so the stream is left
    // after the trailer.
    stream_.SetPosition(frameCountPosition_);
    StreamWriteInteger(stream_, frameCount_);
    stream_.SetPosition(end);
}

int32_t TiVideoWriter::Position() const
{
    const int64_t position = stream_.Position();
    // For example, a stream at 2,147,483,648 bytes raises, because that is one past the largest
    // int32_t.
    if (position > std::numeric_limits<int32_t>::max())
        throw EWriteError("iVideo file too large: positions past 2 GB cannot be stored");
    return static_cast<int32_t>(position);
}
