/*
 * Implements the film item. DoPrepareOn opens the film through the director's filer and gives its
 * stream to the decoder. If there is a soundtrack and a mixer, it also loads the soundtrack as a
 * stream sound, and DoPrepareOff undoes all of this. SetVideoPlay starts and stops clock_, the
 * soundtrack and the director's video list together. Each frame, DoFramePrepare moves
 * playbackTime_ on, pulls it toward the soundtrack, and either seeks the decoder or ends the film.
 * DoFrameRender then copies the decoder's current picture into the frame, and DoFrameIdle decodes
 * ahead in spare time.
 */
#include "scenes/iVideoItems.h"

#include "components/Properties.h"
#include "imaging/iGraphics.h"
#include "media/iMixers.h"
#include "resources/iFilers.h"
#include "scenes/iDirectors.h"
#include "scenes/iDisplays.h"

#include <algorithm>
#include <cmath>

namespace {

// Within this much the soundtrack and the picture count as together.
constexpr double kDriftAllowed = 0.05;

} // namespace

const TClassInfo& TiVideo::StaticClassInfo()
{
    static const TClassInfo info = TClassInfo::Make<TiVideo>("TiVideo", {
        Property("VideoFile", &TiVideo::VideoFile, &TiVideo::SetVideoFile),
        Property("Video", &TiVideo::Video),
        Property("VideoPlay", &TiVideo::VideoPlay, &TiVideo::SetVideoPlay).NotStored(),
        Property("VideoPlayAuto", &TiVideo::VideoPlayAuto, &TiVideo::SetVideoPlayAuto),
        Property("VideoLoop", &TiVideo::VideoLoop, &TiVideo::SetVideoLoop),
        Property("VideoLoopJump", &TiVideo::VideoLoopJump, &TiVideo::SetVideoLoopJump),
        Property("VideoTime", &TiVideo::VideoTime, &TiVideo::SetVideoTime).NotStored(),
        Property("VideoSynchronize", &TiVideo::VideoSynchronize, &TiVideo::SetVideoSynchronize),
        Property("OnVideoPlay", &TiVideo::OnVideoPlay),
        Property("OnVideoStop", &TiVideo::OnVideoStop),
        Property("OnVideoBegin", &TiVideo::OnVideoBegin),
        Property("OnVideoEnd", &TiVideo::OnVideoEnd),
        Property("OnVideoLoop", &TiVideo::OnVideoLoop),
    });
    return info;
}

TiVideo::TiVideo(TComponent* owner) : TiItem(owner)
{
    // The clock starts stopped at zero, which SetVideoPlay reads as the film's beginning.
    clock_.Stop();
    clock_.Reset();
    // A decoder change can change the film's size, so the bounds are worked out again.
    decoder_.OnChange = TNotifyEvent([this](TObject*) {
        BoundsUpdate();
        Invalidate(false);
    });
    IdleSet(true);
}

TiVideo::~TiVideo()
{
    decoder_.OnChange = nullptr;
    // The base destructor can no longer reach this class's preparation.
    if (Prepared())
        PreparedSet(false);
}

// --- Preparation ---

bool TiVideo::DoPrepareOn()
{
    TiDirector* director = Director();
    // Needs a director, a non-empty file name and a filer; otherwise the item stays unprepared.
    if (!director || videoFile_.empty() || !director->Filer())
        return false;
    file_ = director->Filer()->Add(videoFile_);
    if (file_->Acquire()) {
        decoder_.SetStream(file_->Stream());
        decoder_.SetActive(true);
    }
    if (decoder_.Active() && decoder_.Soundtrack() && director->Mixer())
        SoundtrackLoad(director->Mixer());
    // Playback state is reset so that a later SetVideoPlay(true) is not dropped by its equality
    // check.
    videoPlay_ = false;
    clock_.Stop();
    clock_.Reset();
    playbackTime_ = 0;
    if (!decoder_.Active()) {
        // Nothing of a film that does not open stays behind.
        DoPrepareOff();
        return false;
    }
    return true;
}

void TiVideo::SoundtrackLoad(TiMixer* mixer)
{
    // SetSoundLoaded's exceptions are swallowed and success is judged only by SoundLoaded(), so a
    // failing soundtrack leaves a silent film.
    sound_ = new TiMixerSound(nullptr);
    sound_->SetSoundType(TiMixerSoundType::isStream);
    sound_->SetSourceStream(decoder_.Soundtrack());
    mixer->AddSound(sound_);
    try {
        sound_->SetSoundLoaded(true);
    } catch (...) {
    }
    if (!sound_->SoundLoaded()) {
        delete sound_;
        sound_ = nullptr;
        return;
    }
    // Any notification from the sound clears sound_, and the item then carries on without it.
    sound_->Notifies().Add(this, TiNotifyMethod{[](void* data, TObject*) {
        static_cast<TiVideo*>(data)->sound_ = nullptr;
    }, this});
}

void TiVideo::SoundtrackFree()
{
    if (!sound_)
        return;
    // sound_ is cleared and the notification removed before deleting, so the handler cannot run
    // during the delete.
    TiMixerSound* sound = sound_;
    sound_ = nullptr;
    sound->Notifies().Remove(this);
    delete sound;
}

void TiVideo::DoPrepareOff()
{
    TiItem::DoPrepareOff();
    // Playback stops and the sound is freed before the decoder loses its stream, and the filer
    // entry is released last.
    SetVideoPlay(false);
    SoundtrackFree();
    decoder_.SetActive(false);
    decoder_.SetStream(nullptr);
    if (file_) {
        file_->Free();
        file_ = nullptr;
    }
}

void TiVideo::SetVideoFile(const std::string& file)
{
    if (file == videoFile_)
        return;
    // A new name unprepares the old film, and DoPrepareIfContainer prepares the new one.
    PreparedSet(false);
    videoFile_ = file;
    DoPrepareIfContainer();
    Invalidate(false);
}

TiPointReal TiVideo::NaturalSize() const
{
    return MakePointReal(decoder_.VideoSizeX(), decoder_.VideoSizeY());
}

// --- Playing ---

void TiVideo::SetVideoPlay(bool play)
{
    if (play == videoPlay_)
        return;
    // The flag is set even when unprepared; the clock, events and sound only change while
    // prepared.
    videoPlay_ = play;
    if (!Prepared())
        return;
    // The clock is read before it starts: a time of 0 means playback starts from the beginning, so
    // OnVideoBegin fires.
    const double t0 = clock_.Time();
    TiDirector* director = Director();
    if (!play) {
        clock_.Stop();
        CallSwallowed(OnVideoStop, this);
        if (director)
            director->VideoRemove(this);
        if (sound_)
            sound_->Stop();
        return;
    }
    clock_.Start();
    CallSwallowed(OnVideoPlay, this);
    if (t0 == 0)
        CallSwallowed(OnVideoBegin, this);
    if (sound_) {
        sound_->Play();
        // The clock jumps to the soundtrack's position so the picture starts where the sound is.
        playbackTime_ = sound_->PositionTime();
        clock_.SetTime(playbackTime_);
    }
    if (director)
        director->VideoAdd(this);
}

void TiVideo::DoActivate(bool active)
{
    TiItem::DoActivate(active);
    if (!active) {
        SetVideoPlay(false);
        return;
    }
    if (videoPlayAuto_ && !ComponentState().Contains(TComponentStateFlag::csDesigning)) {
        // Rewind comes before play so auto-play always starts from the first frame.
        Rewind();
        SetVideoPlay(true);
    }
}

void TiVideo::Rewind()
{
    clock_.Reset();
    playbackTime_ = 0;
    if (sound_)
        sound_->Rewind();
    if (decoder_.Active())
        decoder_.SetVideoTime(0);
}

double TiVideo::VideoTime() const
{
    return decoder_.VideoTime();
}

void TiVideo::SetVideoTime(double seconds)
{
    // Negative times become 0; the clock, playbackTime_ and the decoder all move together.
    seconds = std::max(seconds, 0.0);
    clock_.SetTime(seconds);
    playbackTime_ = seconds;
    if (decoder_.Active())
        decoder_.SetVideoTime(seconds);
}

// --- Frames ---

void TiVideo::DoFramePrepare(double seconds)
{
    if (Prepared() && videoPlay_) {
        if (synchronize_ == TiVideoSynchronize::ivFrame) {
            // ivFrame moves one film frame per director frame. ivTime uses the clock plus the
            // director's remaining frame time, that is, when this frame will show.
            playbackTime_ += decoder_.VideoInterval();
        } else {
            TiDirector* director = Director();
            const double remaining = director ? director->FrameRemaining() : 0;
            playbackTime_ = clock_.Time() + remaining;
            FollowSoundtrack(remaining);
        }
        // Ties go to the even frame, as the decoder rounds.
        if (std::nearbyint(playbackTime_ * decoder_.VideoFPS()) <= decoder_.VideoFrameCount() - 1)
            decoder_.SetVideoTime(playbackTime_);
        else
            FilmEnd();
    }
    TiItem::DoFramePrepare(seconds);
}

void TiVideo::FollowSoundtrack(double remaining)
{
    if (!sound_ || !sound_->Playing())
        return;
    const double heard = sound_->PositionTime() + remaining;
    // Example: playback 2.00 while the sound is at 2.10 with 0.02 remaining gives 2.12, a drift of
    // 0.12. Playback becomes 2.12 and the clock 2.10. The max keeps the picture from going back
    // before the decoded frame.
    if (std::abs(playbackTime_ - heard) < kDriftAllowed)
        return;
    playbackTime_ = std::max(heard, decoder_.VideoTime());
    clock_.SetTime(playbackTime_ - remaining);
}

void TiVideo::FilmEnd()
{
    // Without looping, playback stops before OnVideoEnd. With looping, the soundtrack rewinds to
    // its start while the picture jumps to videoLoopJump_.
    if (!videoLoop_) {
        SetVideoPlay(false);
        CallSwallowed(OnVideoEnd, this);
        return;
    }
    if (sound_)
        sound_->Rewind();
    playbackTime_ = videoLoopJump_;
    clock_.SetTime(videoLoopJump_);
    decoder_.SetVideoTime(videoLoopJump_);
    CallSwallowed(OnVideoLoop, this);
}

void TiVideo::DoFrameRender()
{
    TiItem::DoFrameRender();
    TiDirector* director = Director();
    TiGraphic* frame = director ? director->FrameGraphic() : nullptr;
    if (!Prepared() || !frame || !frame->LockMemory() || !frame->Image())
        return;
    const TiBitmap* picture = decoder_.CurrentPicture();
    if (!picture)
        return;
    const TRect screen = ScreenRect();
    // The film is drawn from the top-left of the visible part of the item, clipped to the film's
    // size. from offsets into the picture by how far the item reaches past the frame's top-left,
    // for example 30 pixels for an item at x = -30.
    const TRect area = RectIntersect(screen, frame->Bounds());
    const TRect drawn =
        RectIntersect(MakeRect(area.Left, area.Top, decoder_.VideoSizeX(), decoder_.VideoSizeY()), area);
    if (RectEmpty(drawn))
        return;
    // Films are shown 1:1, never scaled. A film with transparency shows
    // what lies below through it.
    const TRect from = MakeRect(area.Left - screen.Left, area.Top - screen.Top, drawn.Width, drawn.Height);
    // When both are 32-bit, the film's alpha is blended; otherwise the picture is copied as it is.
    if (picture->Style() == ibColor32 && frame->Image()->Style() == ibColor32)
        frame->Image()->DrawBitmapTransparent(*picture, from, TPoint{drawn.Left, drawn.Top}, trAlpha);
    else
        frame->Image()->DrawBitmap(*picture, from, TPoint{drawn.Left, drawn.Top});
}

bool TiVideo::DoFrameIdle(TiCounter& counter)
{
    if (!Prepared() || !decoder_.Active())
        return false;
    // FillAhead runs at least once, then again while the counter has time and the decoder reports
    // room. The result tells whether there is still room.
    bool room = decoder_.FillAhead();
    while (room && counter.Remaining() > 0)
        room = decoder_.FillAhead();
    return room;
}
