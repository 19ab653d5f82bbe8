/*
 * Holds the base codec's size and stream bookkeeping, the registry that maps a file's codec
 * signature to a codec class, the uncompressed RGB and RGBA frame codec, and the film player.
 * TiVideoDecoder::Open reads the header and key-frame index, creates the codec by signature, sizes
 * it and fills a ring of pictures decoded ahead. SetVideoFrame either moves the ring's reader when
 * the target is already decoded, or empties the ring, seeks through SeekBefore and KeyFrameFor,
 * skips frames and decodes the target. frame_ always names the picture at the ring's read
 * position.
 */
#include "media/iVideos.h"

#include "core/Exceptions.h"
#include "core/iFunctions.h"
#include "media/iXvid.h"
#include "components/Properties.h"

#include <algorithm>

// --- TiVideoCodec ---

void TiVideoCodec::EncodeBegin()
{
    // While active, SetVideoSizeX and SetVideoSizeY raise on any change of size until EncodeEnd.
    active_ = true;
}

bool TiVideoCodec::EncodeFrame(const TiBitmap&)
{
    // The base writes nothing and reports no key frame.
    return false;
}

void TiVideoCodec::EncodeEnd()
{
    active_ = false;
}

void TiVideoCodec::DecodeBegin()
{
    active_ = true;
}

void TiVideoCodec::DecodeFrame(TiBitmap&, bool) {}

void TiVideoCodec::DecodeFrameSkip(bool) {}

void TiVideoCodec::DecodeEnd()
{
    active_ = false;
}

void TiVideoCodec::SetVideoSizeX(int32_t width)
{
    SetSide(width_, width, "VideoSizeXSet");
}

void TiVideoCodec::SetVideoSizeY(int32_t height)
{
    SetSide(height_, height, "VideoSizeYSet");
}

// Negative values clamp to 0. An unchanged value returns before the active check, so setting the
// current size while coding is allowed. Example: with width 320 and the codec active,
// SetVideoSizeX(-5) becomes 0, which differs, so it raises.
void TiVideoCodec::SetSide(int32_t& side, int32_t value, const char* operation)
{
    value = std::max(value, 0);
    if (value == side)
        return;
    if (active_)
        RaiseObjectError(this, operation, "Cannot change video size while coding/decoding");
    side = value;
}

// Codecs reach their stream only through this, so a codec without a stream raises "no stream"
// instead of dereferencing null.
TStream& TiVideoCodec::CodecStream() const
{
    if (!stream_)
        RaiseObjectError(this, "Stream", "no stream");
    return *stream_;
}

void TiVideoCodec::FitPicture(TiBitmap& picture, int32_t width, int32_t height, TiBitmapStyle style,
                              bool exact)
{
    const bool sameSize = picture.Width() == width && picture.Height() == height;
    const bool largeEnough = picture.Width() >= width && picture.Height() >= height;
    // With exact set, only the precise size is kept; otherwise any picture at least that large is
    // kept. Example: a 640x480 picture for 320x240 frames is kept when not exact but replaced when
    // exact.
    if (exact ? !sameSize : !largeEnough) {
        TiBitmap replacement;
        replacement.SetStorage(picture.Storage());
        replacement.SetStyle(style);
        // When not exact, each side only grows: a 300x500 picture for 320x240 frames becomes
        // 320x500.
        replacement.SetSize(exact ? width : std::max(width, picture.Width()),
                            exact ? height : std::max(height, picture.Height()));
        if (picture.Prepared() && replacement.Prepared())
            replacement.CopyFrom(picture);
        // Swap puts the new bitmap into the caller's object; the old one leaves with replacement
        // at scope end.
        picture.Swap(replacement);
    }
    // A prepared picture has its pixels converted; an unprepared one only has its style recorded.
    if (picture.Style() != style) {
        if (picture.Prepared())
            picture.ConvertStyle(style);
        else
            picture.SetStyle(style);
    }
}

// --- The codec registry ---

namespace {

// A function-local static, so the built-in codecs are present before the first RegisterCodec or
// RegisterFind call.
std::vector<const TiVideoCodecClass*>& RegisteredCodecs()
{
    static std::vector<const TiVideoCodecClass*> codecs = {
        &VideoCodecClass<TiVideoCodecRGB>(),
        &VideoCodecClass<TiVideoCodecRGBA>(),
        &VideoCodecClass<TiVideoCodecXVID>(),
    };
    return codecs;
}

} // namespace

void RegisterCodec(const TiVideoCodecClass& codecClass)
{
    // Appended after the built-ins, so when signatures collide RegisterFind returns the earlier
    // class.
    RegisteredCodecs().push_back(&codecClass);
}

const TiVideoCodecClass& RegisterFind(const std::string& signature)
{
    for (const TiVideoCodecClass* codecClass : RegisteredCodecs()) {
        if (codecClass->Signature() == signature)
            return *codecClass;
    }
    RaiseObjectError(nullptr, "RegisterFind", "invalid video codec signature");
}

// --- TiVideoCodecRGB ---

int64_t TiVideoCodecRGB::RowBytes() const
{
    // Rows are packed: 4 bytes per pixel for ibColor32, 3 otherwise. Example: 320 pixels of RGB
    // give 960 bytes.
    return int64_t(VideoSizeX()) * (FrameStyle() == ibColor32 ? 4 : 3);
}

int64_t TiVideoCodecRGB::FrameBytes() const
{
    // Example: 320x240 RGB gives 960 * 240 = 230400 bytes.
    return RowBytes() * VideoSizeY();
}

void TiVideoCodecRGB::ReadFrameLength(const char* operation)
{
    if (StreamReadInteger(CodecStream()) != FrameBytes())
        RaiseObjectError(this, operation, "Invalid decoded frame data length");
}

bool TiVideoCodecRGB::EncodeFrame(const TiBitmap& picture)
{
    const TiBitmap* source = &picture;
    TiBitmap converted;
    // A picture of another style, or one smaller than the frame, is converted into a frame-sized
    // copy. A larger one is used as it is, and only its top-left frame area is written.
    if (picture.Style() != FrameStyle() || picture.Width() < VideoSizeX() ||
        picture.Height() < VideoSizeY()) {
        converted.SetStyle(FrameStyle());
        converted.SetSize(VideoSizeX(), VideoSizeY());
        if (converted.Prepared())
            converted.CopyFrom(picture);
        source = &converted;
    }
    TStream& stream = CodecStream();
    // A record is its length followed by the rows, top row first. ReadFrameLength compares against
    // this length.
    StreamWriteInteger(stream, static_cast<int32_t>(FrameBytes()));
    for (int32_t y = 0; y < VideoSizeY(); ++y)
        StreamWrite(stream, source->ScanLine(y), RowBytes());
    // Every uncompressed frame decodes on its own, so each is reported as a key frame.
    return true;
}

void TiVideoCodecRGB::DecodeFrame(TiBitmap& picture, bool)
{
    // Not exact, so a larger ring picture is kept and only its top-left area is overwritten.
    FitPicture(picture, VideoSizeX(), VideoSizeY(), FrameStyle(), false);
    // The length is checked before any row is read, so a bad record leaves the picture's pixels
    // untouched.
    ReadFrameLength("DecodeFrame");
    TStream& stream = CodecStream();
    for (int32_t y = 0; y < VideoSizeY(); ++y)
        StreamRead(stream, picture.ScanLine(y), RowBytes());
}

void TiVideoCodecRGB::DecodeFrameSkip(bool)
{
    // The length is checked so that a skip fails on the same records a decode would.
    ReadFrameLength("DecodeFrameSkip");
    TStream& stream = CodecStream();
    // Past the end the next read fails, as a short file should.
    stream.Seek(FrameBytes(), TSeekOrigin::soCurrent);
}

// --- TiVideoDecoder ---

const TClassInfo& TiVideoDecoder::StaticClassInfo()
{
    // Size, rate, frame and time are not stored: they come from the film or are playing state.
    // Properties without a setter are read-only.
    static const TClassInfo info = TClassInfo::Make<TiVideoDecoder>("TiVideoDecoder", {
        Property("BufferSize", &TiVideoDecoder::BufferSize, &TiVideoDecoder::SetBufferSize),
        Property("VideoFPS", &TiVideoDecoder::VideoFPS, &TiVideoDecoder::SetVideoFPS).NotStored(),
        Property("VideoInterval", &TiVideoDecoder::VideoInterval),
        Property("VideoSizeX", &TiVideoDecoder::VideoSizeX, &TiVideoDecoder::SetVideoSizeX).NotStored(),
        Property("VideoSizeY", &TiVideoDecoder::VideoSizeY, &TiVideoDecoder::SetVideoSizeY).NotStored(),
        Property("VideoFrameCount", &TiVideoDecoder::VideoFrameCount),
        Property("VideoFrame", &TiVideoDecoder::VideoFrame, &TiVideoDecoder::SetVideoFrame).NotStored(),
        Property("VideoTimeLength", &TiVideoDecoder::VideoTimeLength),
        Property("VideoTime", &TiVideoDecoder::VideoTime, &TiVideoDecoder::SetVideoTime).NotStored(),
    });
    return info;
}

TiVideoDecoder::TiVideoDecoder() = default;

TiVideoDecoder::~TiVideoDecoder()
{
    Close();
}

void TiVideoDecoder::SetStream(TMemoryStream* stream)
{
    // The decoder closes before the pointer changes, so the codec never reads the new stream with
    // state from the old one.
    const bool wasActive = active_;
    SetActive(false);
    stream_ = stream;
    if (wasActive)
        SetActive(true);
}

void TiVideoDecoder::SetActive(bool active)
{
    if (active == active_)
        return;
    // Open's failure stops here and leaves active_ false, yet OnChange below still fires.
    if (active) {
        try {
            Open();
        } catch (...) {
            // A film that cannot be opened shows nothing.
        }
    } else {
        Close();
    }
    OnChange(this);
}

void TiVideoDecoder::Open()
{
    if (active_)
        return;
    try {
        if (!stream_)
            RaiseObjectError(this, "Decode", "no stream");
        TiVideoHeader header = ReadVideoHeader(*stream_, this);
        // Negative header sizes become 0, as in the codec's setters.
        width_ = std::max(header.Width, 0);
        height_ = std::max(header.Height, 0);
        fps_ = header.FPS;
        frameCount_ = header.FrameCount;
        if (header.Soundtrack)
            soundtrack_ = std::make_unique<TMemoryStream>(std::move(*header.Soundtrack));

        // An unknown signature raises here, and the catch below closes whatever is already set up.
        codec_ = RegisterFind(header.Codec).Create();
        // The stream and sizes go in before DecodeBegin, because the codec's size setters raise
        // once it is active.
        codec_->SetStream(stream_);
        codec_->SetVideoSizeX(width_);
        codec_->SetVideoSizeY(height_);
        codec_->SetVideoFPS(fps_);
        codec_->DecodeBegin();
        keyFrames_ = ReadVideoKeyFrames(*stream_, this);

        int32_t pictureWidth = width_;
        int32_t pictureHeight = height_;
        // Pictures take the size the codec decodes into. Example: XVID keeps 320x240 but turns
        // 100x50 into 112x64.
        codec_->AdjustSize(pictureWidth, pictureHeight);
        // The ring's size is fixed until the next open, which is why a new BufferSize waits for
        // it.
        for (int32_t i = 0; i < bufferSize_; ++i) {
            auto picture = std::make_unique<TiBitmap>();
            picture->SetStorage(bsMemory);
            picture->SetStyle(ibColor24);
            picture->SetSize(pictureWidth, pictureHeight);
            ring_.AddItem(std::move(picture));
        }
        frame_ = 0;
        // Decodes from frame 0 until the ring is full or the film ends. Example: a 10-picture ring
        // and a 4-frame film stop after 4 decodes.
        while (FillAhead()) {
        }
        // Set only after every step succeeded, so a failure leaves the decoder closed.
        active_ = true;
    } catch (...) {
        // Close undoes the partial open; the error then reaches Open's caller.
        Close();
        throw;
    }
}

void TiVideoDecoder::Close()
{
    // Only a codec that began decoding is ended; one that was created but never begun is simply
    // destroyed.
    if (codec_ && codec_->Active()) {
        try {
            codec_->DecodeEnd();
        } catch (...) {
            // Closing always succeeds; the codec frees what it holds as it goes.
        }
    }
    ring_.Clear();
    keyFrames_.clear();
    codec_.reset();
    soundtrack_.reset();
    width_ = 0;
    height_ = 0;
    frameCount_ = 0;
    fps_ = 25.0;
    frame_ = 0;
    active_ = false;
}

void TiVideoDecoder::SetBufferSize(int32_t size)
{
    if (size < MinBufferSize || size > MaxBufferSize)
        RaiseObjectError(this, "BufferSizeSet", "Invalid buffer size");
    bufferSize_ = size;
}

double TiVideoDecoder::VideoInterval() const
{
    return fps_ > 0 ? 1.0 / fps_ : 0.0;
}

int32_t TiVideoDecoder::VideoTimeLength() const
{
    // Example: 250 frames at 25 fps give 10 seconds.
    return fps_ > 0 ? Round(frameCount_ / fps_) : 0;
}

double TiVideoDecoder::VideoTime() const
{
    return fps_ > 0 ? frame_ / fps_ : 0.0;
}

void TiVideoDecoder::SetVideoTime(double time)
{
    // Example: 2 seconds at 25 fps move to frame 50, which SetVideoFrame then clamps to the film.
    if (fps_ > 0)
        SetVideoFrame(Round(fps_ * time));
}

TiBitmap* TiVideoDecoder::CurrentPicture() const
{
    if (!active_ || !ring_.HasItems())
        return nullptr;
    return static_cast<TiBitmap*>(ring_.ReadItem());
}

bool TiVideoDecoder::FillAhead()
{
    if (!codec_ || !ring_.CanWrite())
        return false;
    // frame_ plus the decoded count is the next frame to decode; none is left once that reaches
    // frameCount_.
    if (int64_t(frame_) + ring_.Count() >= frameCount_)
        return false;
    DecodeIntoRing();
    return ring_.CanWrite();
}

void TiVideoDecoder::DecodeIntoRing()
{
    // Decodes straight into the ring's free slot, then hands it to the reader.
    codec_->DecodeFrame(*static_cast<TiBitmap*>(ring_.WriteItem()), false);
    ring_.WriteNext();
}

void TiVideoDecoder::SetVideoFrame(int32_t frame)
{
    if (!active_ || frameCount_ <= 0)
        return;
    // Example: frame 500 in a 100-frame film becomes 99, and -3 becomes 0.
    const int32_t n = std::clamp(frame, 0, frameCount_ - 1);
    if (n == frame_)
        return;
    const int32_t count = ring_.Count();
    // Only forward targets inside the decoded run qualify. Example: frame_ 10 with 5 frames
    // decoded covers 10 to 14, so moving to 13 advances the reader by 3.
    if (frame_ < n && n < int64_t(frame_) + count) {
        // Decoded already: only the read position moves.
        ring_.ReadNext(n - frame_);
        frame_ = n;
        OnChange(this);
        return;
    }
    // Example: frame_ 10 with 5 frames decoded leaves the stream after frame 14, so frame_ becomes
    // 14 before the ring is emptied.
    frame_ += count - 1; // the last frame decoded
    ring_.Reset();
    // For n = frame_ + 1 the stream already sits at n's record. Otherwise frames between are
    // skipped rather than ignored, so the codec keeps the state later frames need.
    if (n != frame_ + 1) {
        SeekBefore(n);
        while (frame_ + 1 < n) {
            codec_->DecodeFrameSkip(false);
            ++frame_;
        }
    }
    DecodeIntoRing();
    // The ring now holds only n; FillAhead refills the rest later.
    frame_ = n;
    OnChange(this);
}

void TiVideoDecoder::SeekBefore(int32_t n)
{
    int32_t span = 0;
    const TiVideoKeyFrame& keyFrame = KeyFrameFor(n, span);
    const int32_t last = frame_;
    // Decoding on from the last frame reaches n only when that frame lies in
    // n's key-frame span and before n; otherwise start again at the key frame.
    if (last < keyFrame.Frame || int64_t(last) >= int64_t(keyFrame.Frame) + span || last > n) {
        // The stream now points at the key frame's record, so frame_ is set one before it: the
        // frame last passed. Example: key frames at 0 and 50, n = 60, and last 40 or 70 rewinds to
        // frame 50.
        stream_->SetPosition(keyFrame.Position);
        frame_ = keyFrame.Frame - 1;
    }
}

const TiVideoKeyFrame& TiVideoDecoder::KeyFrameFor(int32_t n, int32_t& span) const
{
    // The index starts at frame 0 and rises, so some entry is at or before n.
    auto after = std::upper_bound(keyFrames_.begin(), keyFrames_.end(), n,
                                  [](int32_t frame, const TiVideoKeyFrame& k) { return frame < k.Frame; });
    const auto entry = std::prev(after);
    // The span runs to the next key frame, or to the film's end for the last one. Example: key
    // frames 0, 50 and 100 in a 120-frame film: n = 60 gives entry 50 with span 50, and n = 110
    // gives entry 100 with span 20.
    span = (after == keyFrames_.end() ? frameCount_ : after->Frame) - entry->Frame;
    return *entry;
}
