#pragma once
// A sound device without sound: it mixes into memory only when asked, so a
// test can advance playback by an exact number of frames and read the samples
// that would have been heard. It can be told to fail as a machine without an
// audio output does.

#include "platform/SoundDevice.h"

#include <cstdint>
#include <vector>

class TSilentSoundDevice : public TSoundDevice {
public:
    // With canInitialize false, Initialize raises "No sound device".
    explicit TSilentSoundDevice(bool canInitialize = true);

    void Initialize() override;
    void Release() override;
    bool Initialized() const override { return initialized_; }

    // The next frames of the output (interleaved left, right). A closed device
    // plays nothing: its output is silence and no buffer moves on.
    std::vector<int16_t> Render(int frames);

private:
    bool canInitialize_;
    bool initialized_ = false;
};
