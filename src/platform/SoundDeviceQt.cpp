/*
 * Connects the mix core to the desktop's audio sink in pull mode: the sink reads from a device
 * object whose every read calls Mix for as many whole output frames as fit. Initialize checks for
 * an application, a default output and support for the output format before building source and
 * sink, and keeps them only once the sink has started, so any failure leaves the device closed.
 * Release destroys both.
 */
#include "platform/SoundDeviceQt.h"

#include "core/Exceptions.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QCoreApplication>
#include <QIODevice>
#include <QMediaDevices>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// How much the output holds ahead of what is heard: short, so that a press
// sound follows the press, long enough not to break up.
constexpr int OutputLatencyMs = 80;

// The source the audio output reads from: each read mixes the next frames.
class TPullSource : public QIODevice {
public:
    explicit TPullSource(std::function<void(int16_t*, int)> mix) : mix_(std::move(mix)) {}

    bool isSequential() const override { return true; }
    // The source never runs dry, so it reports a large fixed amount.
    qint64 bytesAvailable() const override { return 1 << 20; }

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        const int frameBytes = SoundOutputFormat.BlockAlign();
        // Whole frames only, at most 65536 a read: 1000 bytes asked give 250 frames, 1000 bytes
        // returned.
        const int frames = static_cast<int>(std::min<qint64>(maxSize / frameBytes, 1 << 16));
        samples_.resize(static_cast<size_t>(frames) * 2);
        mix_(samples_.data(), frames);
        std::memcpy(data, samples_.data(), static_cast<size_t>(frames) * frameBytes);
        return static_cast<qint64>(frames) * frameBytes;
    }
    qint64 writeData(const char*, qint64) override { return -1; }

private:
    std::function<void(int16_t*, int)> mix_;
    std::vector<int16_t> samples_;
};

QAudioFormat OutputFormat()
{
    QAudioFormat format;
    format.setSampleRate(SoundOutputFormat.SamplesPerSec);
    format.setChannelCount(SoundOutputFormat.Channels);
    format.setSampleFormat(QAudioFormat::Int16);
    return format;
}

} // namespace

class TQtSoundDevice::TOutput {
public:
    TOutput(const QAudioDevice& device, std::function<void(int16_t*, int)> mix)
        : source(std::move(mix)), sink(device, OutputFormat())
    {
    }
    // Stopping first ends the sink's reads before the members are torn down.
    ~TOutput() { sink.stop(); }

    TPullSource source;
    QAudioSink sink;
};

TQtSoundDevice::TQtSoundDevice() = default;

TQtSoundDevice::~TQtSoundDevice()
{
    Release();
}

void TQtSoundDevice::Initialize()
{
    // A second call keeps the open output.
    if (output_)
        return;
    if (!QCoreApplication::instance())
        throw Exception("No sound device");
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        throw Exception("No sound device");
    if (!device.isFormatSupported(OutputFormat()))
        throw Exception("Sound device cannot play 44.1 kHz stereo");

    // The callback mixes through this device's core; output_ is reset in the destructor, so the
    // callback does not outlive the device.
    auto output = std::make_unique<TOutput>(device, [this](int16_t* out, int frames) { Mix(out, frames); });
    // 176400 bytes a second times 80 ms gives a 14112-byte buffer.
    output->sink.setBufferSize(SoundOutputFormat.BytesPerSec() * OutputLatencyMs / 1000);
    output->source.open(QIODevice::ReadOnly);
    output->sink.start(&output->source);
    // When this throws, output is destroyed here and output_ stays empty.
    if (output->sink.error() != QAudio::NoError || output->sink.state() == QAudio::StoppedState)
        throw Exception("Sound device cannot be opened");
    output_ = std::move(output);
}

void TQtSoundDevice::Release()
{
    output_.reset();
}
