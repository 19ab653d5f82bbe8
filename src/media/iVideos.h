#pragma once
// Video decoding: the player of the title's "iVideo" films (the container is
// described in media/VideoContainer.h) and the codecs of their frames.
//
// TiVideoDecoder opens a film held in a memory stream, decodes its frames on
// demand into a small ring of pictures decoded ahead, and exposes the current
// picture, the frame number and the playing time. The scene's video item paints
// the picture, drives the frame number from its clock and plays the soundtrack
// of version-2 films through the mixer.
//
// Codecs are looked up by the signature the file names: "RGB" and "RGBA"
// frames are stored uncompressed, "XVID" frames are MPEG-4 (media/iXvid.h).
// Everything runs on the user-interface thread.

#include "core/Streams.h"
#include "core/iTypes.h"
#include "imaging/iBitmaps.h"
#include "media/VideoContainer.h"
#include "components/Components.h"
#include "components/Events.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// The coder and decoder of one film's frames. The base does nothing; every
// descendant names its class by a signature (Signature, a class operation).
class TiVideoCodec : public TObject {
public:
    TiVideoCodec() = default;
    ~TiVideoCodec() override = default;
    TiVideoCodec(const TiVideoCodec&) = delete;
    TiVideoCodec& operator=(const TiVideoCodec&) = delete;

    static std::string Signature() { return ""; }

    // The picture size the codec decodes into for frames of width x height.
    virtual void AdjustSize(int32_t& width, int32_t& height) const {}

    // Encoding: EncodeFrame writes the picture as the next frame record at
    // the stream's position and returns whether that frame is a key frame.
    virtual void EncodeBegin();
    virtual bool EncodeFrame(const TiBitmap& picture);
    virtual void EncodeEnd();

    // Decoding, from the stream's position: DecodeFrame reads the next frame
    // record into picture; DecodeFrameSkip moves past it, keeping whatever
    // state the following frames need.
    virtual void DecodeBegin();
    virtual void DecodeFrame(TiBitmap& picture, bool lowDelay);
    virtual void DecodeFrameSkip(bool flag);
    virtual void DecodeEnd();

    // Coding or decoding is in progress.
    bool Active() const { return active_; }
    // The stream frames are read from or written to; not owned.
    TStream* Stream() const { return stream_; }
    void SetStream(TStream* stream) { stream_ = stream; }
    // Frame size; a negative value becomes 0. Raises "VideoSizeXSet" /
    // "VideoSizeYSet", "Cannot change video size while coding/decoding" when
    // the value changes while the codec is active.
    int32_t VideoSizeX() const { return width_; }
    void SetVideoSizeX(int32_t width);
    int32_t VideoSizeY() const { return height_; }
    void SetVideoSizeY(int32_t height);
    double VideoFPS() const { return fps_; }
    void SetVideoFPS(double fps) { fps_ = fps; }

protected:
    // The codec's stream; raises when there is none.
    TStream& CodecStream() const;
    // Makes picture fit frames of width x height in style: a smaller picture
    // (or, when exact, one of another size) is replaced by one of the same
    // storage and that size, its pixels copied; then it is converted to style.
    static void FitPicture(TiBitmap& picture, int32_t width, int32_t height, TiBitmapStyle style,
                           bool exact);

private:
    void SetSide(int32_t& side, int32_t value, const char* operation);

    bool active_ = false;
    TStream* stream_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    double fps_ = 25.0;
};

// A codec class as the registry holds it: its signature and how to make one.
struct TiVideoCodecClass {
    std::string (*Signature)();
    std::unique_ptr<TiVideoCodec> (*Create)();
};

template <class C>
const TiVideoCodecClass& VideoCodecClass()
{
    static const TiVideoCodecClass codecClass{
        &C::Signature, []() -> std::unique_ptr<TiVideoCodec> { return std::make_unique<C>(); }};
    return codecClass;
}

// Appends a codec class to the registry, which starts out holding
// TiVideoCodecRGB, TiVideoCodecRGBA and TiVideoCodecXVID in that order.
void RegisterCodec(const TiVideoCodecClass& codecClass);
// The first registered class whose signature is exactly signature; raises
// "RegisterFind", "invalid video codec signature" otherwise.
const TiVideoCodecClass& RegisterFind(const std::string& signature);

// Uncompressed frames: each record holds width x height pixels, blue, green
// and red, rows from top to bottom.
class TiVideoCodecRGB : public TiVideoCodec {
public:
    static std::string Signature() { return "RGB"; }

    bool EncodeFrame(const TiBitmap& picture) override;
    // Raises "DecodeFrame", "Invalid decoded frame data length" when the
    // record is not exactly one frame of pixels.
    void DecodeFrame(TiBitmap& picture, bool lowDelay) override;
    // Raises "DecodeFrameSkip", "Invalid decoded frame data length" likewise.
    void DecodeFrameSkip(bool flag) override;

protected:
    // The style of the pixels a record holds.
    virtual TiBitmapStyle FrameStyle() const { return ibColor24; }

private:
    int64_t RowBytes() const;
    int64_t FrameBytes() const;
    // Reads a record's length; raises for operation unless it is FrameBytes.
    void ReadFrameLength(const char* operation);
};

// Uncompressed frames with a transparency byte: blue, green, red, alpha.
class TiVideoCodecRGBA : public TiVideoCodecRGB {
public:
    static std::string Signature() { return "RGBA"; }

protected:
    TiBitmapStyle FrameStyle() const override { return ibColor32; }
};

// The player of one film held in a memory stream.
class TiVideoDecoder : public TPersistent {
    HEARTH_CLASS(TiVideoDecoder, TPersistent)

    // Limits of the ring's size.
    static constexpr int32_t MinBufferSize = 1;
    static constexpr int32_t MaxBufferSize = 256;

    TiVideoDecoder();
    ~TiVideoDecoder() override;
    TiVideoDecoder(const TiVideoDecoder&) = delete;
    TiVideoDecoder& operator=(const TiVideoDecoder&) = delete;

    // The whole film; not owned, and it must outlive the active period.
    // Setting it closes the decoder and reopens it on the new stream when it
    // was active.
    TMemoryStream* Stream() const { return stream_; }
    void SetStream(TMemoryStream* stream);

    // Setting it true opens the film; any failure is swallowed and leaves the
    // decoder inactive. Setting it false closes the film. Either way OnChange
    // follows a change.
    bool Active() const { return active_; }
    void SetActive(bool active);
    // Opens the film, raising what goes wrong (the decoder then stays
    // inactive); nothing when active already. Does not fire OnChange.
    void Open();

    // --- Published ---

    // Pictures in the ring, MinBufferSize to MaxBufferSize (default 10);
    // raises "BufferSizeSet", "Invalid buffer size" otherwise. A new size
    // takes effect when the film is opened next.
    int32_t BufferSize() const { return bufferSize_; }
    void SetBufferSize(int32_t size);
    // From the film; setting has no effect.
    double VideoFPS() const { return fps_; }
    void SetVideoFPS(double) {}
    // Seconds per frame; 0 when the rate is not positive.
    double VideoInterval() const;
    int32_t VideoSizeX() const { return width_; }
    void SetVideoSizeX(int32_t) {}
    int32_t VideoSizeY() const { return height_; }
    void SetVideoSizeY(int32_t) {}
    int32_t VideoFrameCount() const { return frameCount_; }
    // The current frame. Setting it moves there (clamped to the film).
    int32_t VideoFrame() const { return frame_; }
    void SetVideoFrame(int32_t frame);
    // The film's length in whole seconds; 0 when the rate is not positive.
    int32_t VideoTimeLength() const;
    // The current frame's time in seconds; setting it moves to the nearest
    // frame. Both only when the rate is positive.
    double VideoTime() const;
    void SetVideoTime(double time);

    // --- Playing ---

    // The current frame's picture, or null when inactive or nothing is decoded.
    // The picture may be larger than the frame (see TiVideoCodec::AdjustSize).
    TiBitmap* CurrentPicture() const;
    // Decodes one more frame into the ring when there is room and frames are
    // left; returns whether there is still room. Called repeatedly in idle time.
    bool FillAhead();
    // The soundtrack of a version-2 film (empty when its length is 0); null
    // for version 1 and while inactive. Owned by the decoder.
    TMemoryStream* Soundtrack() const { return soundtrack_.get(); }
    TiVideoCodec* Codec() const { return codec_.get(); }
    const std::vector<TiVideoKeyFrame>& KeyFrames() const { return keyFrames_; }
    // Frames decoded ahead, the current one included.
    int32_t DecodedCount() const { return ring_.Count(); }

    // Called after opening, closing and every change of the current frame.
    TNotifyEvent OnChange;

private:
    // Ends decoding and frees what the film held; back to the closed state.
    void Close();
    // Decodes the record at the stream's position into the ring.
    void DecodeIntoRing();
    // Moves the stream so that the frames before n can be skipped to reach n.
    void SeekBefore(int32_t n);
    const TiVideoKeyFrame& KeyFrameFor(int32_t n, int32_t& span) const;

    TMemoryStream* stream_ = nullptr;
    bool active_ = false;
    double fps_ = 25.0;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t frameCount_ = 0;
    int32_t frame_ = 0;
    std::unique_ptr<TiVideoCodec> codec_;
    std::vector<TiVideoKeyFrame> keyFrames_;
    TiBuffer ring_;
    std::unique_ptr<TMemoryStream> soundtrack_;
    int32_t bufferSize_ = 10;
};
