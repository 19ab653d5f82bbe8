/*
 * Device state is a flag; Render mixes into zeros only when open, so a closed device gives silence
 * and moves no buffer.
 */
#include "platform/SoundDeviceSilent.h"

#include "core/Exceptions.h"

TSilentSoundDevice::TSilentSoundDevice(bool canInitialize) : canInitialize_(canInitialize) {}

void TSilentSoundDevice::Initialize()
{
    if (!canInitialize_)
        throw Exception("No sound device");
    initialized_ = true;
}

void TSilentSoundDevice::Release()
{
    initialized_ = false;
}

std::vector<int16_t> TSilentSoundDevice::Render(int frames)
{
    std::vector<int16_t> samples(static_cast<size_t>(frames) * 2, 0);
    if (initialized_)
        Mix(samples.data(), frames);
    return samples;
}
