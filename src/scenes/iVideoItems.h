#pragma once
// The film item: shows a film of the runtime's own video format 1:1 in the
// frame, plays its soundtrack through the director's mixer and keeps the two
// together. The picture follows either the item's clock (frames skipped when
// the frame loop falls behind, the clock pulled to the soundtrack when they
// drift apart) or the frame loop itself (one film frame per director frame).

#include "animation/iTimers.h"
#include "media/iVideos.h"
#include "scenes/iItems.h"

#include <string>

class TiFilerItem;
class TiMixer;
class TiMixerSound;

enum class TiVideoSynchronize { ivFrame, ivTime };
HEARTH_ENUM_NAMES(TiVideoSynchronize, "ivFrame", "ivTime");

class TiVideo : public TiItem {
    HEARTH_CLASS(TiVideo, TiItem)
    explicit TiVideo(TComponent* owner);
    ~TiVideo() override;

    // A filer name; a new name reloads the film.
    const std::string& VideoFile() const { return videoFile_; }
    void SetVideoFile(const std::string& file);
    TiVideoDecoder* Video() { return &decoder_; }
    const TiVideoDecoder& Decoder() const { return decoder_; }
    bool VideoPlay() const { return videoPlay_; }
    void SetVideoPlay(bool play);
    // Starts from the beginning whenever the item's layer becomes active.
    bool VideoPlayAuto() const { return videoPlayAuto_; }
    void SetVideoPlayAuto(bool value) { videoPlayAuto_ = value; }
    bool VideoLoop() const { return videoLoop_; }
    void SetVideoLoop(bool value) { videoLoop_ = value; }
    // Where a loop starts again, in seconds.
    double VideoLoopJump() const { return videoLoopJump_; }
    void SetVideoLoopJump(double seconds) { videoLoopJump_ = seconds; }
    // The current frame's time; setting it seeks (never before 0).
    double VideoTime() const;
    void SetVideoTime(double seconds);
    TiVideoSynchronize VideoSynchronize() const { return synchronize_; }
    void SetVideoSynchronize(TiVideoSynchronize value) { synchronize_ = value; }
    // Back to the first frame and the soundtrack's start.
    void Rewind();

    // The soundtrack while prepared and loaded, else null.
    TiMixerSound* Sound() const { return sound_; }
    // Where playback stands, in seconds (the frame being prepared).
    double PlaybackTime() const { return playbackTime_; }

    TNotifyEvent OnVideoPlay;
    TNotifyEvent OnVideoStop;
    TNotifyEvent OnVideoBegin;
    TNotifyEvent OnVideoEnd;
    TNotifyEvent OnVideoLoop;

    bool DoPrepareOn() override;
    void DoPrepareOff() override;
    void DoActivate(bool active) override;
    void DoFramePrepare(double seconds) override;
    void DoFrameRender() override;
    bool DoFrameIdle(TiCounter& counter) override;

protected:
    // The film's size, taken while ViewSizeAuto is on.
    TiPointReal NaturalSize() const override;

private:
    void SoundtrackLoad(TiMixer* mixer);
    void SoundtrackFree();
    // The soundtrack's position pulls the clock back when they drift apart.
    void FollowSoundtrack(double remaining);
    // Past the last frame: loop or stop.
    void FilmEnd();

    std::string videoFile_;
    TiVideoDecoder decoder_;
    bool videoPlay_ = false;
    bool videoPlayAuto_ = true;
    bool videoLoop_ = false;
    double videoLoopJump_ = 0;
    TiVideoSynchronize synchronize_ = TiVideoSynchronize::ivTime;
    TiCounter clock_{true};
    double playbackTime_ = 0;
    TiFilerItem* file_ = nullptr;
    TiMixerSound* sound_ = nullptr;
};
