#pragma once
// The sound mixer and its sounds. All sound of the title goes through one
// TiMixer; its TiMixerSound children are samples (a short WAV held whole and
// played from a fresh copy on every trigger, so presses may overlap) or
// streams (music, narration, sound tracks: WAV or MP3 decoded while they play
// into a five-second ring, refilled by the mixer's update timer).
//
// Everything runs on the user-interface thread. Loading never raises: a sound
// that cannot load stays unloaded and plays nothing. Errors raised by OnPlay
// and OnStop handlers are ignored.

#include "core/Streams.h"
#include "core/iTypes.h"
#include "media/iMixersX.h"
#include "components/EnumNames.h"
#include "components/Events.h"
#include "components/Sets.h"
#include "platform/SoundDevice.h"
#include "platform/Timers.h"

#include <memory>
#include <string>
#include <vector>

class TiDirectorFiler;
class TiLoader;
class TiMixer;
class TiMixerStreamPlayer;

enum class TiMixerSoundType { isSample, isStream };
HEARTH_ENUM_NAMES(TiMixerSoundType, "isSample", "isStream");

// When controls are meant to play a sound; stored with it, no behaviour.
enum class TiSoundEvent { isButtonEnter, isButtonLeave, isButtonPress };
HEARTH_ENUM_NAMES(TiSoundEvent, "isButtonEnter", "isButtonLeave", "isButtonPress");
using TiSoundEvents = TSet<TiSoundEvent>;

class TiMixerSound : public TiMixerXSound {
    HEARTH_CLASS(TiMixerSound, TiMixerXSound)

    explicit TiMixerSound(TComponent* owner);
    ~TiMixerSound() override;

    // Nothing when not loaded. Fires OnPlay; a sample starts a fresh copy of
    // itself, a stream plays on from where it stands.
    void Play() override;
    // Ends every copy of a sample; stops a stream where it stands.
    void Stop();
    // Ends every copy of a sample; moves a stream back to its start (a
    // playing stream goes on playing).
    void Rewind();
    // Ends every copy and frees the streaming player; the sound stays loaded.
    void ReleaseStream();
    // The streaming player of a loaded stream, else null.
    const TiMixerStreamPlayer* StreamPlayer() const { return player_.get(); }

    // Setting it loads or unloads; loading needs an enabled mixer.
    bool SoundLoaded() const { return loaded_; }
    void SetSoundLoaded(bool loaded);
    TiMixerSoundType SoundType() const { return soundType_; }
    void SetSoundType(TiMixerSoundType soundType) { soundType_ = soundType; }
    // A resource name; "~" stands for the language.
    const std::string& FileName() const { return fileName_; }
    void SetFileName(const std::string& fileName) { fileName_ = fileName; }
    TiSoundEvents DefaultEvents;
    // Attenuation in hundredths of a decibel: 0 full, -10000 silent.
    int Volume() const { return volume_; }
    void SetVolume(int volume);
    // A stream starts again at its end.
    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    // Seconds of a loaded stream played; 0 otherwise.
    double PositionTime() const;
    TNotifyEvent OnPlay;
    // Fired when a playing stream stops, at its end or by Stop.
    TNotifyEvent OnStop;

    TiMixer* Mixer() const { return mixer_; }
    // When set, loading takes the sound's bytes from this stream instead of
    // FileName (the stream is copied while loading).
    TMemoryStream* SourceStream() const { return sourceStream_; }
    void SetSourceStream(TMemoryStream* stream) { sourceStream_ = stream; }
    // A stream sound was started and has not stopped.
    bool Playing() const { return playing_; }
    // Told (with the sound) when the sound is destroyed.
    TiNotifies& Notifies() { return notifies_; }

    void SetParentComponent(TComponent* parent) override;
    TComponent* GetParentComponent() const override;

private:
    friend class TiMixer;

    void Load(TiMixer& mixer);
    void LoadSample(TStream& source, TSoundDevice& device);
    void LoadStream(TStream& source, TSoundDevice& device);
    void Unload();
    // Refills a playing stream (the mixer's update tick).
    void UpdateStream();
    void StopCopies();
    void DropFinishedCopies();
    void StreamStopped();
    void Fire(const TNotifyEvent& event);

    bool loaded_ = false;
    TiMixerSoundType soundType_ = TiMixerSoundType::isSample;
    std::string fileName_;
    int volume_ = 0;
    bool loop_ = false;
    bool playing_ = false;
    TComponentRef<TiMixer> mixer_;
    TMemoryStream* sourceStream_ = nullptr;
    std::unique_ptr<TSoundBuffer> sample_;
    std::vector<std::unique_ptr<TSoundBuffer>> copies_;
    std::unique_ptr<TMemoryStream> data_;
    std::unique_ptr<TiMixerStreamPlayer> player_;
    TiNotifies notifies_;
};

class TiMixer : public TComponent {
    HEARTH_CLASS(TiMixer, TComponent)

    explicit TiMixer(TComponent* owner);
    ~TiMixer() override;

    // Setting it opens or closes the sound device. When the device cannot be
    // opened the mixer stays disabled and its sounds never load.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // The page set whose Loader opens sound files (any component that
    // publishes a TiLoader as its "Loader").
    TComponent* Pages() const { return pages_; }
    void SetPages(TComponent* pages) { pages_ = pages; }

    // The sound at index, or null outside 0 .. SoundCount() - 1.
    TiMixerSound* Sound(int index) const;
    int SoundCount() const { return static_cast<int>(sounds_.size()); }
    void AddSound(TiMixerSound* sound);
    // Raises "List index out of bounds (N)" for a bad index.
    void RemoveSound(int index);
    void RemoveSound(TiMixerSound* sound);
    // Loads every sound in order, telling progress after each.
    void LoadAll(TiProgress* progress);
    // Frees the streaming players of every sound.
    void ReleaseAll();
    void AddFiler(TiDirectorFiler* filer);
    void RemoveFiler(TiDirectorFiler* filer);

    // The update tick: refills every playing stream. Runs from the timer
    // while enabled, and from UpdateAllMixers.
    void Update();
    // The update timer is on exactly while the mixer is enabled. It ticks
    // only while there is something to do: every 10 ms once a stream's last
    // bytes are in its ring (so its end is noticed at once), every
    // StreamingTickMs while streams decode ahead into their five-second
    // rings, and not at all while no stream plays (samples play by
    // themselves).
    bool UpdateTimerEnabled() const { return enabled_; }
    // The spacing of the ticks now, in ms; 0 while the timer sleeps.
    int UpdateSpacing() const { return timer_.Enabled() ? int(timer_.Interval()) : 0; }
    static constexpr int StreamingTickMs = 100;
    // Spaces the ticks for what plays now (see UpdateTimerEnabled).
    void ScheduleUpdates();
    TSoundDevice& Device() const { return *device_; }
    // The loader of Pages, or null.
    TiLoader* Loader() const;
    const TiList<TiDirectorFiler>& Filers() const { return filers_; }

    void GetChildren(std::vector<TComponent*>& children) const override;

private:
    std::unique_ptr<TSoundDevice> device_;
    TTimer timer_{nullptr};
    bool enabled_ = false;
    TComponentRef<TComponent> pages_;
    std::vector<TiMixerSound*> sounds_;
    TiList<TiDirectorFiler> filers_;
};

// Runs the update tick of every live mixer; long loading loops call it
// between items so that music keeps playing.
void UpdateAllMixers();

// Registers TiMixer and TiMixerSound for component streams.
void RegisterMixerClasses();
