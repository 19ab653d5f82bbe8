/*
 * Implements the mixer and its sounds. A TiMixer owns a sound device, an update timer and a list
 * of sounds that it deletes when it is destroyed; sounds attach through SetParentComponent or
 * AddSound and detach themselves in their destructor. Loading goes through TiMixerSoundSource with
 * the mixer's filers and loader and yields either a device buffer for a sample, or an in-memory
 * copy of the file plus a streaming player for a stream. Playing a stream wakes the mixer's timer;
 * each Update refills the playing streams and spaces the timer again. LiveMixers lists every
 * constructed mixer so that UpdateAllMixers can tick them all.
 */
#include "media/iMixers.h"

#include "core/Exceptions.h"
#include "core/ProblemReports.h"
#include "media/MixerSoundSources.h"
#include "media/MixerStreamMp3.h"
#include "media/MixerStreamPlayer.h"
#include "media/MixerStreamWave.h"
#include "components/ClassRegistry.h"
#include "components/Properties.h"
#include "resources/iLoaders.h"

#include <algorithm>
#include <cstring>

namespace {

// The ring of a streaming sound, in milliseconds.
constexpr int StreamBufferMs = 5000;
// How often a mixer refills its streams.
constexpr int UpdateIntervalMs = 10;

// The constructor adds each mixer here and the destructor removes it.
std::vector<TiMixer*>& LiveMixers()
{
    static std::vector<TiMixer*> mixers;
    return mixers;
}

// "RIFF" at bytes 0 to 3 and "WAVE" at 8 to 11 make a WAV; anything else is
// taken for an MP3.
std::unique_ptr<TiMixerStream> OpenDecoder(TMemoryStream& data)
{
    const uint8_t* bytes = data.Memory();
    // The size test keeps memcmp inside the buffer; a 10-byte file that starts with "RIFF" goes to
    // the MP3 decoder.
    if (data.Size() >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WAVE", 4) == 0) {
        // The WAV reader takes the stream itself, so it is rewound first; the MP3 decoder takes
        // the raw bytes and the size instead.
        data.SetPosition(0);
        return std::make_unique<TiMixerStreamWave>(data);
    }
    return std::make_unique<TiMixerStreamMp3>(bytes, data.Size());
}

} // namespace

// --- TiMixerSound ---

const TClassInfo& TiMixerSound::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiMixerSound>("TiMixerSound", {
        Property("SoundLoaded", &TiMixerSound::SoundLoaded, &TiMixerSound::SetSoundLoaded),
        Property("SoundType", &TiMixerSound::SoundType, &TiMixerSound::SetSoundType),
        Property("FileName", &TiMixerSound::FileName, &TiMixerSound::SetFileName),
        Property("DefaultEvents", &TiMixerSound::DefaultEvents),
        Property("Volume", &TiMixerSound::Volume, &TiMixerSound::SetVolume),
        Property("Loop", &TiMixerSound::Loop, &TiMixerSound::SetLoop),
        Property("PositionTime", &TiMixerSound::PositionTime).NotStored(),
        Property("OnPlay", &TiMixerSound::OnPlay),
        Property("OnStop", &TiMixerSound::OnStop),
    });
    return info;
}

TiMixerSound::TiMixerSound(TComponent* owner) : TiMixerXSound(owner) {}

TiMixerSound::~TiMixerSound()
{
    // A sound going away stops without telling: its handlers belong to a
    // window that may be half destroyed by now.
    OnStop = nullptr;
    Stop();
    // Listeners are told while the sound is still loaded and still attached to its mixer.
    notifies_.Notify(this);
    Unload();
    // Copied to a local because RemoveSound clears mixer_.
    if (TiMixer* mixer = mixer_)
        mixer->RemoveSound(this);
}

void TiMixerSound::SetParentComponent(TComponent* parent)
{
    // Only a TiMixer parent attaches the sound; any other parent is ignored, and the sound stays
    // where it was.
    if (auto* mixer = dynamic_cast<TiMixer*>(parent))
        mixer->AddSound(this);
}

TComponent* TiMixerSound::GetParentComponent() const
{
    return mixer_;
}

void TiMixerSound::SetSoundLoaded(bool loaded)
{
    if (loaded == loaded_)
        return;
    if (!loaded) {
        Unload();
        return;
    }
    TiMixer* mixer = mixer_;
    // Without an enabled mixer nothing happens and loaded_ stays false, so a later call with true
    // tries again.
    if (mixer && mixer->Enabled())
        Load(*mixer);
}

void TiMixerSound::Load(TiMixer& mixer)
{
    try {
        TiMixerSoundSource source(sourceStream_, fileName_, mixer.Filers(), mixer.Loader());
        if (!source.Stream()) {
            // A missing source is reported only when a file name was given; a sound with no name
            // quietly stays unloaded.
            if (!fileName_.empty())
                ReportMissingMedia("sound", fileName_, MissingFileReason);
            return;
        }
        if (soundType_ == TiMixerSoundType::isSample)
            LoadSample(*source.Stream(), mixer.Device());
        else
            LoadStream(*source.Stream(), mixer.Device());
        // Set only after loading succeeded; on an exception the catch unloads whatever was built
        // and reports the file, or the component name when FileName is empty.
        loaded_ = true;
    } catch (const std::exception& error) {
        Unload();
        ReportMissingMedia("sound", fileName_.empty() ? Name() : fileName_, ProblemLine(error));
    }
}

void TiMixerSound::LoadSample(TStream& source, TSoundDevice& device)
{
    TiMixerStreamWave wave(source);
    sample_ = device.CreateBuffer(wave.Format(), wave.ReadAll());
    sample_->SetVolume(volume_);
}

void TiMixerSound::LoadStream(TStream& source, TSoundDevice& device)
{
    data_ = std::make_unique<TMemoryStream>();
    // The whole file is copied into data_ because the decoder reads from it for as long as the
    // player lives.
    data_->LoadFromStream(source);
    player_ = std::make_unique<TiMixerStreamPlayer>(device, OpenDecoder(*data_), StreamBufferMs);
    player_->SetVolume(volume_);
    player_->SetLoop(loop_);
    // The player's stop notice goes through StreamStopped, which clears playing_ and fires OnStop.
    player_->OnStop = MakeMethod<&TiMixerSound::StreamStopped>(this);
}

void TiMixerSound::Unload()
{
    copies_.clear();
    sample_.reset();
    // The player is freed before data_, because its decoder reads from the bytes held in data_.
    player_.reset();
    data_.reset();
    loaded_ = false;
    playing_ = false;
}

void TiMixerSound::Play()
{
    if (!loaded_)
        return;
    Fire(OnPlay);
    // Copies that have ended are pruned first, so the list does not keep growing with every press.
    DropFinishedCopies();
    if (soundType_ == TiMixerSoundType::isSample) {
        if (!sample_)
            return;
        // Each press plays a fresh duplicate, so presses overlap; the copy is kept in copies_
        // because freeing it would stop it.
        auto copy = sample_->Duplicate();
        copy->Play(false);
        copies_.push_back(std::move(copy));
    } else if (player_) {
        playing_ = true;
        player_->Play();
        if (TiMixer* mixer = mixer_)
            mixer->ScheduleUpdates();
    }
}

void TiMixerSound::Stop()
{
    if (!loaded_)
        return;
    StopCopies();
    if (player_)
        player_->Stop();
    playing_ = false;
}

void TiMixerSound::Rewind()
{
    if (!loaded_)
        return;
    StopCopies();
    if (player_)
        player_->SetPosition(0);
}

void TiMixerSound::ReleaseStream()
{
    if (!loaded_)
        return;
    StopCopies();
    // Only the player goes; loaded_ stays true, so a later Play of a stream does nothing until the
    // sound is unloaded and loaded again.
    player_.reset();
    playing_ = false;
}

void TiMixerSound::StopCopies()
{
    // A freed copy stops playing.
    copies_.clear();
}

void TiMixerSound::DropFinishedCopies()
{
    std::erase_if(copies_, [](const std::unique_ptr<TSoundBuffer>& copy) {
        // A copy counts as finished only when stopped, not looping and back at position 0; a
        // stopped copy at any other position is kept.
        return !copy->Playing() && !copy->Looping() && copy->Position() == 0;
    });
}

void TiMixerSound::SetVolume(int volume)
{
    volume_ = volume;
    if (sample_)
        sample_->SetVolume(volume);
    if (player_)
        player_->SetVolume(volume);
}

void TiMixerSound::SetLoop(bool loop)
{
    loop_ = loop;
    if (player_)
        player_->SetLoop(loop);
}

double TiMixerSound::PositionTime() const
{
    if (!loaded_ || soundType_ != TiMixerSoundType::isStream || !player_)
        return 0;
    // Bytes played divided by bytes per second: 352,800 bytes of a 44.1 kHz 16-bit stereo stream
    // (176,400 bytes per second) give 2.0 seconds.
    return static_cast<double>(player_->Position()) / static_cast<double>(player_->Format().BytesPerSec());
}

void TiMixerSound::UpdateStream()
{
    if (soundType_ != TiMixerSoundType::isStream || !player_ || !player_->Playing())
        return;
    try {
        // Errors are swallowed so that one failing stream does not end the tick for the others;
        // nothing after the call touches the sound, since it may be gone.
        player_->Update(); // may end in OnStop, whose handler may free this sound
    } catch (const std::exception&) {
    }
}

void TiMixerSound::StreamStopped()
{
    // Cleared before the handler runs, so the handler already sees the sound as stopped.
    playing_ = false;
    Fire(OnStop);
}

void TiMixerSound::Fire(const TNotifyEvent& event)
{
    try {
        // Any exception from a handler is swallowed, so a faulty handler cannot break Play or a
        // stop notice.
        event(this);
    } catch (...) {
    }
}

// --- TiMixer ---

const TClassInfo& TiMixer::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiMixer>("TiMixer", {
        Property("Enabled", &TiMixer::Enabled, &TiMixer::SetEnabled),
        Property("Pages", &TiMixer::Pages, &TiMixer::SetPages),
    });
    return info;
}

TiMixer::TiMixer(TComponent* owner)
    : TComponent(owner), device_(CreateSoundDevice())
{
    // The timer starts off; ScheduleUpdates switches it on once a stream plays.
    timer_.SetEnabled(false);
    timer_.SetInterval(UpdateIntervalMs);
    timer_.OnTimer = TNotifyEvent([this](TObject*) { Update(); });
    LiveMixers().push_back(this);
}

TiMixer::~TiMixer()
{
    timer_.SetEnabled(false);
    ReleaseAll();
    // Deleting a sound runs its destructor, which removes it from sounds_, so the list shrinks on
    // each pass and the loop ends.
    while (!sounds_.empty())
        delete sounds_.back();
    try {
        device_->Release();
    } catch (...) {
    }
    std::erase(LiveMixers(), this);
}

void TiMixer::SetEnabled(bool enabled)
{
    if (enabled == enabled_)
        return;
    if (enabled) {
        try {
            // enabled_ becomes true only when Initialize succeeds; a failure leaves the mixer
            // disabled without raising.
            device_->Initialize();
            enabled_ = true;
        } catch (...) {
            enabled_ = false;
        }
    } else {
        try {
            device_->Release();
        } catch (...) {
        }
        enabled_ = false;
    }
    // Re-run after each change, so disabling the mixer also stops the timer.
    ScheduleUpdates();
}

TiMixerSound* TiMixer::Sound(int index) const
{
    if (index < 0 || index >= SoundCount())
        return nullptr;
    return sounds_[static_cast<size_t>(index)];
}

void TiMixer::AddSound(TiMixerSound* sound)
{
    // A null sound, or one already on this mixer, is ignored, so the same sound is never listed
    // twice.
    if (!sound || sound->mixer_ == this)
        return;
    // A sound moving from another mixer is detached from it first.
    if (TiMixer* previous = sound->mixer_)
        previous->RemoveSound(sound);
    sounds_.push_back(sound);
    sound->mixer_ = this;
}

void TiMixer::RemoveSound(int index)
{
    CheckListIndex(index, SoundCount());
    RemoveSound(sounds_[static_cast<size_t>(index)]);
}

void TiMixer::RemoveSound(TiMixerSound* sound)
{
    // std::erase returns how many entries it removed; mixer_ is cleared only when the sound was
    // listed here and pointed to this mixer.
    if (std::erase(sounds_, sound) > 0 && sound->mixer_ == this)
        sound->mixer_ = nullptr;
}

void TiMixer::LoadAll(TiProgress* progress)
{
    const int count = SoundCount();
    for (int i = 0; i < count; ++i) {
        if (TiMixerSound* sound = Sound(i))
            sound->SetSoundLoaded(true);
        if (progress)
            progress->SetStagePosition(static_cast<double>(i + 1) / count);
    }
}

void TiMixer::ReleaseAll()
{
    // Works on a snapshot of the list.
    for (TiMixerSound* sound : std::vector<TiMixerSound*>(sounds_))
        sound->ReleaseStream();
}

void TiMixer::AddFiler(TiDirectorFiler* filer)
{
    if (filer && filers_.IndexOf(filer) < 0)
        filers_.Add(filer);
}

void TiMixer::RemoveFiler(TiDirectorFiler* filer)
{
    filers_.Remove(filer);
}

void TiMixer::Update()
{
    if (!enabled_)
        return;
    // A stop handler may remove sounds meanwhile; the index is checked anew.
    for (size_t i = 0; i < sounds_.size(); ++i)
        sounds_[i]->UpdateStream();
    ScheduleUpdates();
}

void TiMixer::ScheduleUpdates()
{
    bool streaming = false;
    bool draining = false;
    if (enabled_) {
        for (const TiMixerSound* sound : sounds_) {
            const TiMixerStreamPlayer* player = sound->StreamPlayer();
            streaming = streaming || (player && player->Playing());
            draining = draining || (player && player->Draining());
        }
    }
    if (!streaming) {
        timer_.SetEnabled(false);
        return;
    }
    // 10 ms once any player reports Draining, otherwise StreamingTickMs (100 ms).
    const uint32_t spacing = draining ? UpdateIntervalMs : StreamingTickMs;
    // The timer is set again only when it is off or its spacing has changed, so steady ticks are
    // not restarted on every update.
    if (!timer_.Enabled() || timer_.Interval() != spacing) {
        timer_.SetInterval(spacing);
        timer_.SetEnabled(true);
    }
}

TiLoader* TiMixer::Loader() const
{
    TComponent* pages = pages_;
    if (!pages)
        return nullptr;
    // The loader is found through the class info: a readable object property named "Loader";
    // anything else gives null.
    const TPropertyInfo* property = pages->ClassInfo().FindProperty("Loader");
    if (!property || property->Kind != TPropertyKind::pkObject || !property->GetObject)
        return nullptr;
    return dynamic_cast<TiLoader*>(property->GetObject(pages));
}

void TiMixer::GetChildren(std::vector<TComponent*>& children) const
{
    TComponent::GetChildren(children);
    // The sounds follow whatever children the base class lists.
    children.insert(children.end(), sounds_.begin(), sounds_.end());
}

void UpdateAllMixers()
{
    // Works on a snapshot, so a mixer created during an update does not change the list being
    // walked.
    for (TiMixer* mixer : std::vector<TiMixer*>(LiveMixers()))
        mixer->Update();
}

void RegisterMixerClasses()
{
    RegisterClasses<TiMixer, TiMixerSound>();
}
