#include "imaging/iBitmapsJPG.h"

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "imaging/ImageDecoding.h"
#include "imaging/iBitmaps.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <string>

#include <jpeglib.h>
#include <jerror.h>

// The JPEG library reports a fatal error by calling error_exit, which must not
// return; it jumps back to the decode with setjmp/longjmp. So nothing between
// the setjmp in LoadJPG and the library calls may own memory with a destructor:
// everything the decode needs lives in the TJpegDecoder, whose destructor
// releases the library's state whichever way the decode ends.

namespace {

constexpr size_t InputChunk = 16 * 1024;
// A progressive file may repeat scans without end; a real picture has at most
// a few dozen.
constexpr int MaxScans = 1000;

struct TJpegSource {
    jpeg_source_mgr manager; // first: the library sees only this part
    TStream* stream;
    JOCTET* buffer;
};

struct TJpegErrors {
    jpeg_error_mgr manager; // first: the library sees only this part
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info)
{
    auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
    (*info->err->format_message)(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// Warnings are counted by the library's emit_message; nothing is printed.
void OutputMessage(j_common_ptr) {}

void InitSource(j_decompress_ptr) {}
void TermSource(j_decompress_ptr) {}

boolean FillInputBuffer(j_decompress_ptr info)
{
    auto* source = reinterpret_cast<TJpegSource*>(info->src);
    int64_t got = 0;
    try {
        got = source->stream->Read(source->buffer, InputChunk);
    } catch (...) {
        got = 0;
    }
    if (got <= 0) {
        // The data ended early: warn and end the picture here, so what was
        // decoded so far is kept (the library fills in the rest).
        WARNMS(info, JWRN_JPEG_EOF);
        source->buffer[0] = 0xFF;
        source->buffer[1] = JPEG_EOI;
        got = 2;
    }
    source->manager.next_input_byte = source->buffer;
    source->manager.bytes_in_buffer = static_cast<size_t>(got);
    return TRUE;
}

void SkipInputData(j_decompress_ptr info, long count)
{
    auto* source = reinterpret_cast<TJpegSource*>(info->src);
    while (count > 0) {
        if (source->manager.bytes_in_buffer == 0)
            FillInputBuffer(info);
        const size_t step = std::min(source->manager.bytes_in_buffer, static_cast<size_t>(count));
        source->manager.next_input_byte += step;
        source->manager.bytes_in_buffer -= step;
        count -= static_cast<long>(step);
    }
}

void LimitScans(j_common_ptr info)
{
    auto* decompress = reinterpret_cast<j_decompress_ptr>(info);
    if (decompress->input_scan_number > MaxScans) {
        std::snprintf(reinterpret_cast<TJpegErrors*>(info->err)->message, JMSG_LENGTH_MAX,
                      "Too many progressive scans");
        std::longjmp(reinterpret_cast<TJpegErrors*>(info->err)->jump, 1);
    }
}

class TJpegDecoder {
public:
    explicit TJpegDecoder(TStream& stream) : stream_(stream) {}
    // Safe on a decompressor that was never created (the library checks).
    ~TJpegDecoder() { jpeg_destroy_decompress(&info_); }
    TJpegDecoder(const TJpegDecoder&) = delete;
    TJpegDecoder& operator=(const TJpegDecoder&) = delete;

    std::jmp_buf& Jump() { return errors_.jump; }
    std::string Message() const { return errors_.message; }

    // Runs the library; a library error jumps out of here to the setjmp.
    void Decode(TiJpegRows& rows)
    {
        Create();
        jpeg_read_header(&info_, TRUE);
        CheckImageSize("jpg - ", info_.image_width, info_.image_height);
        // Colour comes out in the bitmap's own blue-green-red order.
        info_.out_color_space = info_.num_components == 1 ? JCS_GRAYSCALE : JCS_EXT_BGR;
        jpeg_start_decompress(&info_);
        if (info_.output_components != 1 && info_.output_components != 3)
            throw Exception("jpg - invalid number of samples");
        rows.Begin(static_cast<int32_t>(info_.output_width), static_cast<int32_t>(info_.output_height),
                   info_.output_components == 1);
        while (info_.output_scanline < info_.output_height) {
            JSAMPROW row = rows.Row(static_cast<int32_t>(info_.output_scanline));
            jpeg_read_scanlines(&info_, &row, 1);
        }
        jpeg_finish_decompress(&info_);
    }

private:
    void Create()
    {
        info_.err = jpeg_std_error(&errors_.manager);
        errors_.manager.error_exit = ErrorExit;
        errors_.manager.output_message = OutputMessage;
        jpeg_create_decompress(&info_);
        progress_.progress_monitor = LimitScans;
        info_.progress = &progress_;
        auto* source = static_cast<TJpegSource*>(Allocate(sizeof(TJpegSource)));
        source->manager.init_source = InitSource;
        source->manager.fill_input_buffer = FillInputBuffer;
        source->manager.skip_input_data = SkipInputData;
        source->manager.resync_to_restart = jpeg_resync_to_restart;
        source->manager.term_source = TermSource;
        source->manager.next_input_byte = nullptr;
        source->manager.bytes_in_buffer = 0;
        source->stream = &stream_;
        source->buffer = static_cast<JOCTET*>(Allocate(InputChunk));
        info_.src = &source->manager;
    }

    // Memory that the library frees with the decompressor.
    void* Allocate(size_t size)
    {
        return (*info_.mem->alloc_small)(reinterpret_cast<j_common_ptr>(&info_), JPOOL_PERMANENT, size);
    }

    TStream& stream_;
    jpeg_decompress_struct info_ {};
    TJpegErrors errors_ {};
    jpeg_progress_mgr progress_ {};
};

} // namespace

void DecodeJPG(TiJpegRows& rows, TStream& stream)
{
    TJpegDecoder decoder(stream);
    if (setjmp(decoder.Jump()))
        throw Exception("jpg - " + decoder.Message());
    decoder.Decode(rows);
}

void LoadJPG(TiBitmap& bitmap, TStream& stream)
{
    class TBitmapRows : public TiJpegRows {
    public:
        explicit TBitmapRows(TiBitmap& bitmap) : bitmap_(bitmap) {}
        void Begin(int32_t width, int32_t height, bool gray) override
        {
            ResetBitmap(bitmap_, gray ? ibGray8 : ibColor24, width, height);
        }
        uint8_t* Row(int32_t y) override { return bitmap_.ScanLine(y); }

    private:
        TiBitmap& bitmap_;
    } rows(bitmap);
    DecodeJPG(rows, stream);
}
