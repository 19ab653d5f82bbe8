#pragma once
// MPEG-4 frames through the xvidcore library ("link2.i", media/VideoCodecLibrary.h).
// Each frame record holds one MPEG-4 frame bitstream; frames decode straight
// into the picture's rows, blue-green-red (ibColor24) or with a fourth byte
// (ibColor32), in pictures rounded up to whole 16 x 16 blocks.
//
// Every operation first checks that the library is loaded and raises the
// operation's name with "x... not enabled" when it is not.

#include "media/VideoCodecLibrary.h"
#include "media/iVideos.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

class TiVideoCodecXVID : public TiVideoCodec {
public:
    TiVideoCodecXVID();
    ~TiVideoCodecXVID() override;

    static std::string Signature() { return "XVID"; }

    // Both rounded up to a multiple of 16.
    void AdjustSize(int32_t& width, int32_t& height) const override;

    // The encoder writes frames of VideoSizeX x VideoSizeY at a constant
    // quantizer, without bidirectional frames, with a key frame every
    // KeyInterval frames (the first included); only those are reported as key
    // frames. Failures raise "invalid encore() return code (err="N")".
    void EncodeBegin() override;
    bool EncodeFrame(const TiBitmap& picture) override;
    void EncodeEnd() override;

    // DecodeBegin raises "invalid global() return code (err="N")" or
    // "invalid decore() return code (err="N")" when the library refuses.
    void DecodeBegin() override;
    // A record longer than the bitstream buffer (VideoSizeX x VideoSizeY x 4
    // bytes) raises "Invalid encoded frame data length" unread; a bitstream
    // announcing frames larger than the picture raises "Invalid decoded frame
    // size", and so does every later frame until decoding begins again.
    void DecodeFrame(TiBitmap& picture, bool lowDelay) override;
    void DecodeFrameSkip(bool flag) override;
    void DecodeEnd() override;

    // Encoder settings (the player does not use them).
    int32_t KeyInterval() const { return keyInterval_; }
    void SetKeyInterval(int32_t interval) { keyInterval_ = std::max(interval, 1); }
    // 1 (finest) to 31.
    int32_t Quantizer() const { return quantizer_; }
    void SetQuantizer(int32_t quantizer) { quantizer_ = std::clamp(quantizer, 1, 31); }

private:
    void CheckLibrary(const char* operation) const;
    // The library, and no frame size refused since decoding began.
    void CheckDecoding(const char* operation) const;
    void InitializeLibrary(const char* operation);
    // Reads the next record into the bitstream buffer; returns its length.
    int32_t ReadRecord(const char* operation);
    // Decodes the record in the buffer; a size announced in the bitstream is
    // checked against the picture before any frame is written.
    int DecodeRecord(int32_t length, int general, int colorSpace, void* plane, int stride,
                     const char* operation);
    // Frames of width x height must fit the picture; a larger size refuses
    // this and every later frame.
    void CheckFrameSize(int32_t width, int32_t height, const char* operation);
    // Destroys the decoder or encoder instance through its entry, and frees
    // the bitstream buffer.
    void Release(void*& instance, TiXvidEntry TiVideoCodecLibrary::*entry);

    std::shared_ptr<const TiVideoCodecLibrary> library_;
    void* decoder_ = nullptr;
    void* encoder_ = nullptr;
    // The bitstream buffer: its capacity, then zeroed room for the decoder's
    // read-ahead.
    std::vector<uint8_t> bitstream_;
    int64_t capacity_ = 0;
    bool sizeRejected_ = false;
    int32_t keyInterval_ = 25;
    int32_t quantizer_ = 3;
    int32_t framesEncoded_ = 0;
};
