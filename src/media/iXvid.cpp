#include "media/iXvid.h"

#include "core/Exceptions.h"
#include "core/iFunctions.h"
#include "media/VideoBitstreamSizes.h"

#include <cmath>
#include <cstring>
#include <numeric>
#include <xvid.h>

namespace {

// The structure version the program passes in every xvidcore structure.
constexpr int kXvidVersion = 65923; // 0x010183

constexpr int kGlobalInitialize = 0;
constexpr int kCreate = 0;
constexpr int kDestroy = 1;
constexpr int kCode = 2;

// Output colour spaces: blue-green-red in 3 bytes, or with a fourth byte
// after them (the byte order of ibColor32), or nothing at all.
constexpr int kColorSpaceBGR = 512;
constexpr int kColorSpaceBGRA = 64;
constexpr int kColorSpaceNone = 0x4000;
// Decode as fast as possible and show nothing: frames that are only skipped.
constexpr int kSkipFlags = static_cast<int>(0xA0000000u);
constexpr int kLowDelay = 1;

// Room after a record that the decoder's bit reader may look into.
constexpr size_t kReadAhead = 64;
// Room the encoder gets beyond a frame's worth of 4-byte pixels.
constexpr int64_t kEncoderSlack = 64 * 1024;

std::string ReturnCodeText(const char* entry, int result)
{
    return std::string("invalid ") + entry + "() return code (err=\"" + std::to_string(result) + "\")";
}

// The encoder's time base: a frame lasts increment / base seconds, with the
// base held in 16 bits by the bitstream.
void TimeBase(double fps, int& increment, int& base)
{
    const int64_t perThousand = fps > 0 && fps <= 65535 ? std::max<int64_t>(std::llround(fps * 1000), 1) : 25000;
    const int64_t divisor = std::gcd(perThousand, int64_t{1000});
    increment = static_cast<int>(1000 / divisor);
    base = static_cast<int>(perThousand / divisor);
    if (base > 65535) {
        increment = 1;
        base = static_cast<int>(std::clamp<int64_t>(std::llround(fps), 1, 65535));
    }
}

} // namespace

TiVideoCodecXVID::TiVideoCodecXVID() = default;

TiVideoCodecXVID::~TiVideoCodecXVID()
{
    Release(decoder_, &TiVideoCodecLibrary::Decore);
    Release(encoder_, &TiVideoCodecLibrary::Encore);
}

void TiVideoCodecXVID::AdjustSize(int32_t& width, int32_t& height) const
{
    width = ((width - 1) & ~15) + 16;
    height = ((height - 1) & ~15) + 16;
}

void TiVideoCodecXVID::CheckLibrary(const char* operation) const
{
    if (!CodecLibraryLoaded())
        RaiseObjectError(this, operation, "x... not enabled");
}

void TiVideoCodecXVID::InitializeLibrary(const char* operation)
{
    library_ = CodecLibrary();
    xvid_gbl_init_t init{};
    init.version = kXvidVersion;
    const int result = library_->Global(nullptr, kGlobalInitialize, &init, nullptr);
    if (result != 0)
        RaiseObjectError(this, operation, ReturnCodeText("global", result));
}

// --- Decoding ---

void TiVideoCodecXVID::DecodeBegin()
{
    CheckLibrary("DecodeBegin");
    InitializeLibrary("DecodeBegin");
    Release(decoder_, &TiVideoCodecLibrary::Decore);
    xvid_dec_create_t create{};
    create.version = kXvidVersion;
    create.width = 0; // taken from the bitstream
    create.height = 0;
    const int result = library_->Decore(nullptr, kCreate, &create, nullptr);
    if (result != 0)
        RaiseObjectError(this, "DecodeBegin", ReturnCodeText("decore", result));
    decoder_ = create.handle;
    capacity_ = int64_t(VideoSizeX()) * VideoSizeY() * 4;
    bitstream_.assign(static_cast<size_t>(capacity_) + kReadAhead, 0);
    sizeRejected_ = false;
    TiVideoCodec::DecodeBegin();
}

int32_t TiVideoCodecXVID::ReadRecord(const char* operation)
{
    TStream& stream = CodecStream();
    const int32_t length = StreamReadInteger(stream);
    if (length < 0 || length > capacity_)
        RaiseObjectError(this, operation, "Invalid encoded frame data length");
    StreamRead(stream, bitstream_.data(), length);
    // The decoder may read a little past the record: let it find zeros, not
    // the tail of an earlier frame.
    std::memset(bitstream_.data() + length, 0, kReadAhead);
    return length;
}

int TiVideoCodecXVID::DecodeRecord(int32_t length, int general, int colorSpace, void* plane, int stride,
                                   const char* operation)
{
    // Sizes are checked before the decoder sees them, so that it never
    // reserves room for frames the film cannot show; the size the decoder
    // reports is checked again before any frame is written.
    for (const TiBitstreamFrameSize& size : BitstreamFrameSizes(bitstream_.data(), static_cast<size_t>(length)))
        CheckFrameSize(size.Width, size.Height, operation);
    int32_t offset = 0;
    for (;;) {
        xvid_dec_frame_t frame{};
        frame.version = kXvidVersion;
        frame.general = general;
        frame.bitstream = bitstream_.data() + offset;
        frame.length = length - offset;
        frame.output.csp = colorSpace;
        frame.output.plane[0] = plane;
        frame.output.stride[0] = stride;
        xvid_dec_stats_t stats{};
        stats.version = kXvidVersion;
        const int result = library_->Decore(decoder_, kCode, &frame, &stats);
        if (stats.type != XVID_TYPE_VOL)
            return result;
        // The bitstream announced its frame size; no frame of it has been
        // written yet, and none may be unless it fits the picture.
        CheckFrameSize(stats.data.vol.width, stats.data.vol.height, operation);
        if (result <= 0 || result >= length - offset)
            return result;
        offset += result;
    }
}

void TiVideoCodecXVID::CheckFrameSize(int32_t width, int32_t height, const char* operation)
{
    int32_t maxWidth = VideoSizeX();
    int32_t maxHeight = VideoSizeY();
    AdjustSize(maxWidth, maxHeight);
    if (width > maxWidth || height > maxHeight) {
        sizeRejected_ = true;
        RaiseObjectError(this, operation, "Invalid decoded frame size");
    }
}

void TiVideoCodecXVID::CheckDecoding(const char* operation) const
{
    CheckLibrary(operation);
    if (sizeRejected_)
        RaiseObjectError(this, operation, "Invalid decoded frame size");
}

void TiVideoCodecXVID::DecodeFrame(TiBitmap& picture, bool lowDelay)
{
    CheckDecoding("DecodeFrame");
    int32_t width = VideoSizeX();
    int32_t height = VideoSizeY();
    AdjustSize(width, height);
    const TiBitmapStyle style = picture.Style() == ibColor32 ? ibColor32 : ibColor24;
    FitPicture(picture, width, height, style, true);
    const int32_t length = ReadRecord("DecodeFrame");
    DecodeRecord(length, lowDelay ? kLowDelay : 0, style == ibColor32 ? kColorSpaceBGRA : kColorSpaceBGR,
                 picture.Bits(), picture.RowBytes(), "DecodeFrame");
}

void TiVideoCodecXVID::DecodeFrameSkip(bool)
{
    CheckDecoding("DecodeFrameSkip");
    const int32_t length = ReadRecord("DecodeFrameSkip");
    DecodeRecord(length, kSkipFlags, kColorSpaceNone, nullptr, 0, "DecodeFrameSkip");
}

void TiVideoCodecXVID::DecodeEnd()
{
    CheckLibrary("DecodeEnd");
    Release(decoder_, &TiVideoCodecLibrary::Decore);
    TiVideoCodec::DecodeEnd();
}

void TiVideoCodecXVID::Release(void*& instance, TiXvidEntry TiVideoCodecLibrary::*entry)
{
    if (instance)
        (library_.get()->*entry)(instance, kDestroy, nullptr, nullptr);
    instance = nullptr;
    bitstream_ = {};
    capacity_ = 0;
}

// --- Encoding ---

void TiVideoCodecXVID::EncodeBegin()
{
    CheckLibrary("EncodeBegin");
    InitializeLibrary("EncodeBegin");
    Release(encoder_, &TiVideoCodecLibrary::Encore);
    xvid_enc_create_t create{};
    create.version = kXvidVersion;
    create.width = VideoSizeX();
    create.height = VideoSizeY();
    TimeBase(VideoFPS(), create.fincr, create.fbase);
    create.max_key_interval = keyInterval_;
    create.max_bframes = 0; // one picture per record, in display order
    const int result = library_->Encore(nullptr, kCreate, &create, nullptr);
    if (result != 0)
        RaiseObjectError(this, "EncodeBegin", ReturnCodeText("encore", result));
    encoder_ = create.handle;
    capacity_ = int64_t(VideoSizeX()) * VideoSizeY() * 4;
    bitstream_.assign(static_cast<size_t>(capacity_ + kEncoderSlack), 0);
    framesEncoded_ = 0;
    TiVideoCodec::EncodeBegin();
}

bool TiVideoCodecXVID::EncodeFrame(const TiBitmap& picture)
{
    CheckLibrary("EncodeFrame");
    const TiBitmap* source = &picture;
    TiBitmap converted;
    const bool usable = (picture.Style() == ibColor24 || picture.Style() == ibColor32) &&
                        picture.Width() >= VideoSizeX() && picture.Height() >= VideoSizeY();
    if (!usable) {
        converted.SetStyle(ibColor24);
        converted.SetSize(VideoSizeX(), VideoSizeY());
        if (converted.Prepared() && picture.Prepared())
            converted.CopyFrom(picture);
        source = &converted;
    }
    const bool key = framesEncoded_ % keyInterval_ == 0;
    xvid_enc_frame_t frame{};
    frame.version = kXvidVersion;
    frame.vop_flags = XVID_VOP_HALFPEL | XVID_VOP_INTER4V | XVID_VOP_TRELLISQUANT | XVID_VOP_HQACPRED;
    frame.motion = XVID_ME_ADVANCEDDIAMOND16 | XVID_ME_HALFPELREFINE16 | XVID_ME_ADVANCEDDIAMOND8 |
                   XVID_ME_HALFPELREFINE8 | XVID_ME_CHROMA_PVOP;
    frame.input.csp = source->Style() == ibColor32 ? kColorSpaceBGRA : kColorSpaceBGR;
    frame.input.plane[0] = const_cast<uint8_t*>(source->Bits());
    frame.input.stride[0] = source->RowBytes();
    frame.type = key ? XVID_TYPE_IVOP : XVID_TYPE_AUTO;
    frame.quant = quantizer_;
    frame.bitstream = bitstream_.data();
    frame.length = static_cast<int>(bitstream_.size());
    const int length = library_->Encore(encoder_, kCode, &frame, nullptr);
    if (length < 0)
        RaiseObjectError(this, "EncodeFrame", ReturnCodeText("encore", length));
    // The player refuses records longer than its buffer; so does the encoder.
    if (length > capacity_)
        RaiseObjectError(this, "EncodeFrame", "Invalid encoded frame data length");
    TStream& stream = CodecStream();
    StreamWriteInteger(stream, length);
    StreamWrite(stream, bitstream_.data(), length);
    ++framesEncoded_;
    return key;
}

void TiVideoCodecXVID::EncodeEnd()
{
    CheckLibrary("EncodeEnd");
    Release(encoder_, &TiVideoCodecLibrary::Encore);
    TiVideoCodec::EncodeEnd();
}
