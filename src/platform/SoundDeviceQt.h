#pragma once
// The sound device of the program: the desktop's default audio output through
// Qt Multimedia, fed by pulling mixed samples as the output asks for them.

#include "platform/SoundDevice.h"

#include <memory>

class TQtSoundDevice : public TSoundDevice {
public:
    TQtSoundDevice();
    ~TQtSoundDevice() override;

    // Raises "No sound device" without an application or an audio output,
    // "Sound device cannot play 44.1 kHz stereo" when the output refuses the
    // format and "Sound device cannot be opened" when it fails to start.
    void Initialize() override;
    void Release() override;
    bool Initialized() const override { return output_ != nullptr; }

private:
    class TOutput;
    std::unique_ptr<TOutput> output_;
};
