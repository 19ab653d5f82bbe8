/*
 * Streams a TiMixerStream into a device ring buffer. Fill reads pieces until the ring has no room
 * or the stream ends. Each jump in the stream (the first run, a loop, SetPosition) opens a run
 * that ties a ring byte count to a stream position. Position and Update drop runs that the ring's
 * consumed count has passed, so the front run maps what is being heard.
 */
#include "media/MixerStreamPlayer.h"

#include "core/Exceptions.h"

#include <algorithm>

namespace {

// The most read from the stream at once.
constexpr int64_t PieceBytes = 64 * 1024;

} // namespace

TiMixerStreamPlayer::TiMixerStreamPlayer(TSoundDevice& device, std::unique_ptr<TiMixerStream> stream,
                                         int bufferMs)
    : stream_(std::move(stream))
{
    const TSoundFormat& format = stream_->Format();
    if (!SoundFormatPlayable(format))
        throw Exception("Unsupported sound format");
    ring_ = device.CreateStreamBuffer(format, format.BytesPerSec() * bufferMs / 1000);
    // The first run begins at the stream's current position.
    StartRun(stream_->Seek(0, TSeekOrigin::soCurrent));
}

void TiMixerStreamPlayer::StartRun(int64_t streamPosition)
{
    runs_.push_back({written_, streamPosition});
    readSinceStart_ = false;
}

void TiMixerStreamPlayer::Play()
{
    if (playing_)
        return;
    if (finished_)
        SetPosition(0);
    Fill();
    ring_->Play();
    playing_ = true;
}

void TiMixerStreamPlayer::Stop()
{
    if (!playing_)
        return;
    ring_->Stop();
    playing_ = false;
    OnStop();
}

void TiMixerStreamPlayer::Update()
{
    if (!playing_)
        return;
    ForgetPlayedRuns(ring_->Consumed());
    Fill();
    // Less than one frame still queued means everything written has been heard.
    if (streamEnded_ && ring_->Queued() < Format().BlockAlign()) {
        ring_->Stop();
        playing_ = false;
        finished_ = true;
        OnStop(); // the last thing done: the handler may free this player
    }
}

void TiMixerStreamPlayer::SetLoop(bool loop)
{
    loop_ = loop;
    if (loop)
        streamEnded_ = false;
}

void TiMixerStreamPlayer::SetVolume(int volume)
{
    ring_->SetVolume(volume);
}

int64_t TiMixerStreamPlayer::Position() const
{
    const int64_t played = ring_->Consumed();
    ForgetPlayedRuns(played);
    // With runs {0, 0} and {1000, 0} after a loop and 1200 bytes played, the first run is dropped
    // and the position is 0 + (1200 - 1000) = 200.
    return runs_.front().StreamStart + (played - runs_.front().RingStart);
}

void TiMixerStreamPlayer::ForgetPlayedRuns(int64_t played) const
{
    // The front run is always kept, so Position always has a run to measure from.
    while (runs_.size() > 1 && runs_[1].RingStart <= played)
        runs_.pop_front();
}

void TiMixerStreamPlayer::SetPosition(int64_t position)
{
    ring_->Clear();
    // After the clear, the written count restarts at what was consumed, so the new run's RingStart
    // matches the played count.
    written_ = ring_->Consumed();
    runs_.clear();
    streamEnded_ = false;
    finished_ = false;
    StartRun(stream_->Seek(position, TSeekOrigin::soBeginning));
    Fill();
}

void TiMixerStreamPlayer::Fill()
{
    const int64_t frameBytes = Format().BlockAlign();
    while (!streamEnded_) {
        // Whole frames only: 1023 free bytes with 4-byte frames give 1020.
        const int64_t room = ring_->FreeSpace() / frameBytes * frameBytes;
        if (room <= 0)
            return;
        if (FillPiece(room))
            continue;
        // The stream is used up: a looping player goes on from the start,
        // unless the stream holds nothing at all.
        if (loop_ && readSinceStart_)
            StartRun(stream_->Seek(0, TSeekOrigin::soBeginning));
        else
            streamEnded_ = true;
    }
}

bool TiMixerStreamPlayer::FillPiece(int64_t room)
{
    piece_.resize(static_cast<size_t>(std::min(room, PieceBytes)));
    const int64_t read = stream_->Read(piece_.data(), static_cast<int64_t>(piece_.size()));
    if (read <= 0)
        return false;
    written_ += ring_->Write(piece_.data(), read);
    readSinceStart_ = true;
    return true;
}
