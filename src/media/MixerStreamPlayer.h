#pragma once
// Plays a decoded stream through a ring on the sound device. Nothing runs by
// itself: Update, called every few milliseconds, refills the free part of the
// ring from the stream and notices the end. The player counts the bytes of
// the stream that have been heard, so its position is what was played, not
// what was decoded ahead.
//
// At the end of the stream a looping player goes on from the start (without a
// gap: the start follows in the ring); any other player stops once the last
// byte has been played, fires its stop notification, and a later Play starts
// again from the beginning.

#include "core/Methods.h"
#include "core/Objects.h"
#include "media/MixerStreams.h"
#include "platform/SoundDevice.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

class TiMixerStreamPlayer : public TObject {
public:
    // A ring of bufferMs milliseconds of the stream's format on device.
    TiMixerStreamPlayer(TSoundDevice& device, std::unique_ptr<TiMixerStream> stream, int bufferMs);

    // Starts from the current position; nothing when playing.
    void Play();
    // Stops where it is; fires OnStop when it was playing.
    void Stop();
    bool Playing() const { return playing_; }
    // Playing the last of a stream that does not loop: everything left is
    // in the ring, and the stop comes once it has been heard.
    bool Draining() const { return playing_ && streamEnded_; }
    // Refills the ring; stops at the end of a stream that does not loop.
    void Update();

    bool Loop() const { return loop_; }
    void SetLoop(bool loop);
    void SetVolume(int volume);
    // Bytes of the stream played.
    int64_t Position() const;
    // Moves to a byte position of the stream (a playing player goes on from there).
    void SetPosition(int64_t position);
    const TSoundFormat& Format() const { return stream_->Format(); }

    // Told when the player stops. It may free the player.
    TiMethod<> OnStop;

private:
    // Where a run of the stream began in the ring: the ring's byte count at
    // that moment and the stream position it started from.
    struct TRun {
        int64_t RingStart;
        int64_t StreamStart;
    };

    void Fill();
    // Reads the next piece of the stream into the ring; false when none is left.
    bool FillPiece(int64_t room);
    void StartRun(int64_t streamPosition);
    // Drops the runs that playback has left behind.
    void ForgetPlayedRuns(int64_t played) const;

    std::unique_ptr<TiMixerStream> stream_;
    std::unique_ptr<TSoundStreamBuffer> ring_;
    std::vector<uint8_t> piece_;
    mutable std::deque<TRun> runs_;
    int64_t written_ = 0;       // bytes ever written into the ring
    bool streamEnded_ = false;  // the stream has nothing more to read
    bool readSinceStart_ = false;
    bool playing_ = false;
    bool finished_ = false;     // stopped at the end of the stream
    bool loop_ = false;
};
