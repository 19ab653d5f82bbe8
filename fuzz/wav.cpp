// The WAV reader, and the mixing of whatever layout it reports: as a sample
// buffer and through a streaming player.

#include "core/Exceptions.h"
#include "core/Streams.h"
#include "media/MixerStreamPlayer.h"
#include "media/MixerStreamWave.h"
#include "platform/SoundDeviceSilent.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

// One silent device serves every input; Initialize is called on each access, not only when the
// device is first made.
TSilentSoundDevice& Device()
{
    static TSilentSoundDevice device;
    device.Initialize();
    return device;
}

void PlayAsSample(TiMixerStreamWave& wave)
{
    // The whole decoded sound becomes one looping buffer. Rendering, then jumping to the middle
    // and rendering again, mixes both the buffer's start and a mid-buffer position.
    auto buffer = Device().CreateBuffer(wave.Format(), wave.ReadAll());
    buffer->Play(true);
    Device().Render(300);
    buffer->SetPosition(buffer->Size() / 2);
    Device().Render(300);
}

void PlayAsStream(TStream& bytes)
{
    // The header read and the sample pass moved the shared stream, so the player's wave reads from
    // the start again.
    bytes.SetPosition(0);
    auto wave = std::make_unique<TiMixerStreamWave>(bytes);
    TiMixerStreamPlayer player(Device(), std::move(wave), 50);
    player.SetLoop(true);
    player.Play();
    for (int tick = 0; tick < 4; ++tick) {
        Device().Render(441);
        player.Update();
    }
    // Stepping 7 past the position and ending the loop makes the last render and update run
    // without looping.
    player.SetPosition(player.Position() + 7);
    player.SetLoop(false);
    Device().Render(441);
    player.Update();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TMemoryStream bytes(std::string(reinterpret_cast<const char*>(data), size));
    // A header that fails skips only this block; the streaming pass still runs under its own try.
    try {
        TiMixerStreamWave wave(bytes);
        char piece[64];
        wave.Seek(wave.Size() / 3, TSeekOrigin::soBeginning);
        wave.Read(piece, sizeof(piece));
        PlayAsSample(wave);
    } catch (const Exception&) {
    }
    try {
        PlayAsStream(bytes);
    } catch (const Exception&) {
    }
    return 0;
}
