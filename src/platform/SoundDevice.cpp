/*
 * Implements the buffer handles and the device base over one shared mix core. Each handle adds its
 * voice to the core when made and removes it when destroyed. Every handle method that reads or
 * changes playback state first takes the core's mutex, so an output pulling mixed samples on
 * another thread never sees a voice half changed. Format, Size and Capacity read without the lock,
 * as nothing shown changes them after construction. Creation checks the device and the format
 * before any voice exists, and CreateSoundDevice uses an installed factory or else the Qt device.
 */
#include "platform/SoundDevice.h"

#include "core/Exceptions.h"
#include "platform/SoundDeviceMix.h"
#include "platform/SoundDeviceQt.h"

#include <algorithm>

namespace {

// A function-local static, so it is built on first use; it stays empty until SetSoundDeviceFactory
// installs a factory.
TSoundDeviceFactory& InstalledFactory()
{
    static TSoundDeviceFactory factory;
    return factory;
}

} // namespace

bool SoundFormatPlayable(const TSoundFormat& format)
{
    // For example 22050 Hz mono 8-bit passes, while 24-bit samples, three channels or 50 frames a
    // second fail.
    return (format.Channels == 1 || format.Channels == 2) &&
           (format.BitsPerSample == 8 || format.BitsPerSample == 16) &&
           format.SamplesPerSec >= 100 && format.SamplesPerSec <= 200000;
}

// --- TSoundBuffer ---

TSoundBuffer::TSoundBuffer(std::shared_ptr<TSoundMixCore> core, std::shared_ptr<TSoundBufferVoice> voice)
    : core_(std::move(core)), voice_(std::move(voice))
{
    // Once added, the voice is seen by every Mix, but it adds nothing until Play sets it playing.
    core_->Add(voice_);
}

TSoundBuffer::~TSoundBuffer()
{
    // The core holds the voice by shared pointer and is searched by address; after removal the
    // voice lives only as long as this handle.
    core_->Remove(voice_.get());
}

std::unique_ptr<TSoundBuffer> TSoundBuffer::Duplicate() const
{
    // The new voice shares the same read-only sample vector, so no samples are copied. Its volume
    // is set before the core knows it, so that call needs no lock.
    auto voice = std::make_shared<TSoundBufferVoice>(voice_->Format(), voice_->Data());
    voice->SetVolume(Volume());
    return std::make_unique<TSoundBuffer>(core_, std::move(voice));
}

void TSoundBuffer::Play(bool looping)
{
    // Both flags change under one lock, so the mixer sees either the old state or the new one,
    // never half of each.
    std::lock_guard lock(core_->Mutex());
    voice_->SetLooping(looping);
    voice_->SetPlaying(true);
}

void TSoundBuffer::Stop()
{
    std::lock_guard lock(core_->Mutex());
    voice_->SetPlaying(false);
}

bool TSoundBuffer::Playing() const
{
    std::lock_guard lock(core_->Mutex());
    return voice_->Playing();
}

bool TSoundBuffer::Looping() const
{
    std::lock_guard lock(core_->Mutex());
    // A stopped buffer reports false even when its looping flag is still set from the last Play.
    return voice_->Playing() && voice_->Looping();
}

int64_t TSoundBuffer::Position() const
{
    std::lock_guard lock(core_->Mutex());
    // Frames become bytes of the buffer's own format: frame 1000 of 16-bit stereo (4 bytes a
    // frame) gives 4000.
    return voice_->Frame() * voice_->Format().BlockAlign();
}

void TSoundBuffer::SetPosition(int64_t bytes)
{
    std::lock_guard lock(core_->Mutex());
    // Bytes round down to a whole frame, 4003 giving frame 1000; SetFrame then clamps to the last
    // frame and drops any part-stepped frame.
    voice_->SetFrame(bytes / voice_->Format().BlockAlign());
}

int TSoundBuffer::Volume() const
{
    std::lock_guard lock(core_->Mutex());
    return voice_->Volume();
}

void TSoundBuffer::SetVolume(int volume)
{
    std::lock_guard lock(core_->Mutex());
    voice_->SetVolume(volume);
}

const TSoundFormat& TSoundBuffer::Format() const
{
    return voice_->Format();
}

int64_t TSoundBuffer::Size() const
{
    // Only whole frames count, because CreateBuffer trims the data to a multiple of the frame
    // size.
    return voice_->FrameCount() * voice_->Format().BlockAlign();
}

// --- TSoundStreamBuffer ---

TSoundStreamBuffer::TSoundStreamBuffer(std::shared_ptr<TSoundMixCore> core,
                                       std::shared_ptr<TSoundStreamVoice> voice)
    : core_(std::move(core)), voice_(std::move(voice))
{
    core_->Add(voice_);
}

TSoundStreamBuffer::~TSoundStreamBuffer()
{
    core_->Remove(voice_.get());
}

int64_t TSoundStreamBuffer::Capacity() const
{
    return voice_->Capacity();
}

int64_t TSoundStreamBuffer::Queued() const
{
    std::lock_guard lock(core_->Mutex());
    return voice_->Queued();
}

int64_t TSoundStreamBuffer::Write(const void* data, int64_t bytes)
{
    std::lock_guard lock(core_->Mutex());
    // The voice copies into its own ring, so the caller's data need not outlive the call.
    return voice_->Write(static_cast<const uint8_t*>(data), bytes);
}

void TSoundStreamBuffer::Clear()
{
    std::lock_guard lock(core_->Mutex());
    voice_->Clear();
}

int64_t TSoundStreamBuffer::Consumed() const
{
    std::lock_guard lock(core_->Mutex());
    // Consumed grows as the mixer advances the ring, so comparing it with the bytes written tells
    // how far playback has got.
    return voice_->Consumed();
}

void TSoundStreamBuffer::Play()
{
    std::lock_guard lock(core_->Mutex());
    voice_->SetPlaying(true);
}

void TSoundStreamBuffer::Stop()
{
    std::lock_guard lock(core_->Mutex());
    voice_->SetPlaying(false);
}

bool TSoundStreamBuffer::Playing() const
{
    std::lock_guard lock(core_->Mutex());
    return voice_->Playing();
}

void TSoundStreamBuffer::SetVolume(int volume)
{
    std::lock_guard lock(core_->Mutex());
    voice_->SetVolume(volume);
}

const TSoundFormat& TSoundStreamBuffer::Format() const
{
    return voice_->Format();
}

// --- TSoundDevice ---

TSoundDevice::TSoundDevice() : core_(std::make_shared<TSoundMixCore>()) {}

TSoundDevice::~TSoundDevice() = default;

void TSoundDevice::CheckCanCreate(const TSoundFormat& format) const
{
    // A closed device is reported before a bad format.
    if (!Initialized())
        throw Exception("Sound device not initialized");
    if (!SoundFormatPlayable(format))
        throw Exception("Unsupported sound format");
}

std::unique_ptr<TSoundBuffer> TSoundDevice::CreateBuffer(const TSoundFormat& format, std::vector<uint8_t> data)
{
    CheckCanCreate(format);
    // Drops a trailing partial frame: 10 bytes of 16-bit stereo keep 8, and 3 bytes keep none and
    // raise "empty". The frame size is not zero because CheckCanCreate accepted the format.
    data.resize(data.size() - data.size() % static_cast<size_t>(format.BlockAlign()));
    if (data.empty())
        throw Exception("Sound buffer is empty");
    // Held as a shared read-only vector so Duplicate can reuse it.
    auto shared = std::make_shared<const std::vector<uint8_t>>(std::move(data));
    return std::make_unique<TSoundBuffer>(core_, std::make_shared<TSoundBufferVoice>(format, std::move(shared)));
}

std::unique_ptr<TSoundStreamBuffer> TSoundDevice::CreateStreamBuffer(const TSoundFormat& format, int64_t bytes)
{
    CheckCanCreate(format);
    // Anything under one frame is refused; larger sizes are rounded down by the voice, 10 bytes at
    // 4 a frame giving 8.
    if (bytes < format.BlockAlign())
        throw Exception("Sound buffer is empty");
    return std::make_unique<TSoundStreamBuffer>(core_, std::make_shared<TSoundStreamVoice>(format, bytes));
}

void TSoundDevice::Mix(int16_t* out, int frames)
{
    // Subclasses call this from their output's thread; the core takes its own lock.
    core_->Mix(out, frames);
}

// --- The device of a new mixer ---

std::unique_ptr<TSoundDevice> CreateSoundDevice()
{
    // An installed std::function tests true; an empty one falls through to the desktop device.
    if (InstalledFactory())
        return InstalledFactory()();
    return std::make_unique<TQtSoundDevice>();
}

void SetSoundDeviceFactory(TSoundDeviceFactory factory)
{
    // Moving in an empty function puts back the default path.
    InstalledFactory() = std::move(factory);
}
