// The MP3 decoder library "link1.i". It decodes MP3 files held in the
// caller's memory into interleaved 16-bit stereo at 44100 Hz, whatever the
// file's own rate and channels (libmpg123 converts them).
//
// Handles are small numbers (the interface passes them as 32-bit values);
// 0 is never a handle. The caller's memory is read in place, never copied,
// and must stay unchanged until Mp3Close.

#include <mpg123.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <sys/types.h>
#include <vector>

#define LINK1_EXPORT extern "C" __attribute__((visibility("default")))

LINK1_EXPORT void Mp3Init();
LINK1_EXPORT int32_t Mp3Open(const void* data, int32_t size);
LINK1_EXPORT int32_t Mp3Decode(int32_t handle, int16_t* buffer, int32_t room, uint8_t* more);
LINK1_EXPORT void Mp3Reset(int32_t handle);
LINK1_EXPORT void Mp3Close(int32_t handle);

namespace {

constexpr long OutputRate = 44100;
// Decoder calls that bring no samples before the data counts as ended.
constexpr int MaxIdleReads = 64;

// The caller's MP3 in memory, read through libmpg123's reader callbacks.
struct TMemoryFile {
    const uint8_t* Data = nullptr;
    int64_t Size = 0;
    int64_t Position = 0;
};

ssize_t ReadMemory(void* handle, void* buffer, size_t count)
{
    auto* file = static_cast<TMemoryFile*>(handle);
    const int64_t n = std::min<int64_t>(static_cast<int64_t>(count), file->Size - file->Position);
    if (n <= 0)
        return 0;
    std::memcpy(buffer, file->Data + file->Position, static_cast<size_t>(n));
    file->Position += n;
    return static_cast<ssize_t>(n);
}

off_t SeekMemory(void* handle, off_t offset, int whence)
{
    auto* file = static_cast<TMemoryFile*>(handle);
    int64_t target = offset;
    if (whence == SEEK_CUR)
        target += file->Position;
    else if (whence == SEEK_END)
        target += file->Size;
    if (target < 0 || target > file->Size)
        return -1;
    file->Position = target;
    return static_cast<off_t>(target);
}

class TDecoder {
public:
    TDecoder(const uint8_t* data, int64_t size)
    {
        file_.Data = data;
        file_.Size = size;
        int error = MPG123_OK;
        handle_ = mpg123_new(nullptr, &error);
        if (!handle_)
            return;
        mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
        mpg123_format_none(handle_);
        mpg123_format(handle_, OutputRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
        mpg123_replace_reader_handle(handle_, ReadMemory, SeekMemory, nullptr);
        // Gapless trimming (the encoder's delay and padding cut off, so loops
        // meet without a gap) is used only when no rate conversion is needed:
        // together with conversion, libmpg123 can loop endlessly on a damaged
        // info frame. The first opening, without trimming, finds the rate.
        mpg123_param(handle_, MPG123_REMOVE_FLAGS, MPG123_GAPLESS, 0);
        Open();
        if (opened_ && NativeRate() == OutputRate) {
            mpg123_close(handle_);
            mpg123_param(handle_, MPG123_ADD_FLAGS, MPG123_GAPLESS, 0);
            Open();
        }
    }
    ~TDecoder()
    {
        if (handle_) {
            mpg123_close(handle_);
            mpg123_delete(handle_);
        }
    }
    TDecoder(const TDecoder&) = delete;
    TDecoder& operator=(const TDecoder&) = delete;

    bool Valid() const { return handle_ != nullptr && opened_; }

    void Reset()
    {
        if (!handle_)
            return;
        mpg123_close(handle_);
        Open();
    }

    // Fills up to room samples (whole stereo frames); more := false at the end.
    int32_t Decode(int16_t* buffer, int32_t room, bool& more)
    {
        room -= room % 2;
        int32_t written = 0;
        int idleReads = 0;
        while (written < room && !ended_) {
            size_t done = 0;
            const int result = mpg123_read(handle_, reinterpret_cast<unsigned char*>(buffer + written),
                                           static_cast<size_t>(room - written) * sizeof(int16_t), &done);
            written += static_cast<int32_t>(done / sizeof(int16_t));
            idleReads = done > 0 ? 0 : idleReads + 1;
            if ((result != MPG123_OK && result != MPG123_NEW_FORMAT) || idleReads > MaxIdleReads)
                ended_ = true; // the end of the data, or nothing decodable is left
        }
        more = !ended_;
        return written;
    }

private:
    // The sampling rate of the first frame, or 0 when none is found.
    long NativeRate()
    {
        long rate = 0;
        int channels = 0;
        int encoding = 0;
        mpg123_frameinfo info{};
        if (mpg123_getformat(handle_, &rate, &channels, &encoding) != MPG123_OK ||
            mpg123_info(handle_, &info) != MPG123_OK)
            return 0;
        return info.rate;
    }

    void Open()
    {
        file_.Position = 0;
        opened_ = mpg123_open_handle(handle_, &file_) == MPG123_OK;
        ended_ = !opened_;
    }

    TMemoryFile file_;
    mpg123_handle* handle_ = nullptr;
    bool opened_ = false;
    bool ended_ = true;
};

std::vector<std::unique_ptr<TDecoder>>& Decoders()
{
    static std::vector<std::unique_ptr<TDecoder>> decoders;
    return decoders;
}

TDecoder* Find(int32_t handle)
{
    auto& decoders = Decoders();
    if (handle <= 0 || static_cast<size_t>(handle) > decoders.size())
        return nullptr;
    return decoders[static_cast<size_t>(handle) - 1].get();
}

} // namespace

void Mp3Init()
{
    mpg123_init();
}

int32_t Mp3Open(const void* data, int32_t size)
{
    if (!data || size <= 0)
        return 0;
    auto decoder = std::make_unique<TDecoder>(static_cast<const uint8_t*>(data), size);
    if (!decoder->Valid())
        return 0;
    auto& decoders = Decoders();
    auto slot = std::find(decoders.begin(), decoders.end(), nullptr);
    if (slot == decoders.end())
        slot = decoders.insert(decoders.end(), nullptr);
    *slot = std::move(decoder);
    return static_cast<int32_t>(slot - decoders.begin()) + 1;
}

int32_t Mp3Decode(int32_t handle, int16_t* buffer, int32_t room, uint8_t* more)
{
    TDecoder* decoder = Find(handle);
    bool hasMore = false;
    const int32_t written = decoder ? decoder->Decode(buffer, buffer ? room : 0, hasMore) : 0;
    if (more)
        *more = hasMore ? 1 : 0;
    return written;
}

void Mp3Reset(int32_t handle)
{
    if (TDecoder* decoder = Find(handle))
        decoder->Reset();
}

void Mp3Close(int32_t handle)
{
    if (Find(handle))
        Decoders()[static_cast<size_t>(handle) - 1].reset();
}
