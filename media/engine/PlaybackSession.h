#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "media/engine/AudioDecodeLoop.h"
#include "media/engine/AudioOutput.h"
#include "media/engine/AudioResampler.h"
#include "media/engine/Demuxer.h"
#include "media/engine/InputFile.h"
#include "media/engine/OpenOptions.h"
#include "media/engine/PictureConverter.h"
#include "media/engine/PlaybackShared.h"
#include "media/engine/Presenter.h"
#include "media/engine/StreamDecoder.h"
#include "media/engine/VideoDecodeLoop.h"

namespace media {

// One opened file being played: the threads, their queues and the sound
// device. Commands come from one thread (the user-interface thread). The
// destructor shuts down in one order: abort, wake, join, flush.
class PlaybackSession {
public:
    explicit PlaybackSession(EngineEventQueue& events);
    ~PlaybackSession();
    PlaybackSession(const PlaybackSession&) = delete;
    PlaybackSession& operator=(const PlaybackSession&) = delete;

    // Opens the file and waits for its first picture. False with a reason.
    bool Open(const std::string& path, const OpenOptions& options, std::string& error);
    // Tells the opening (file opened, state, first picture, position 0) and
    // starts playing unless opened paused.
    void Announce(bool paused);

    void Play(PlayerState told);
    void Pause(PlayerState told);
    // Moves to `position_us` (not clamped); `wait` returns once its picture
    // is shown (or the file ended, failed, or a later seek took over).
    // `toKeyFrame`: land on the key frame at or before the time (one picture
    // to decode) instead of the frame at the time.
    void Seek(std::int64_t position_us, bool wait, bool toKeyFrame = false);
    // Pauses (told as `told` when playing) and moves one picture forward
    // (`direction` > 0) or back from the one shown; returns once that picture
    // is shown, or at once at the first or last picture. The position then is
    // the shown picture's own time.
    void StepFrame(int direction, PlayerState told);

    bool Seeking() const { return shared_.seeking.load(); }
    bool Paused() const { return !shared_.playing.load(); }
    PlayerState State() const;
    std::int64_t Position_us() const;
    std::shared_ptr<const Picture> Current() const;
    const MediaInfo& Info() const { return info_; }
    bool SoundPlays() const { return audio_.IsOpen(); }
    std::int64_t DroppedFrames() const;
    void SetMuted(bool muted) { shared_.muted.store(muted); }

    // Calls of the sound device callback, and the bytes of sound (not
    // silence) it handed over.
    std::int64_t SoundCallbacks() const { return shared_.soundCallbacks.load(); }
    std::int64_t SoundBytesPlayed() const { return shared_.soundBytesPlayed.load(); }
    // Called under the engine's lock with every picture made the one shown;
    // set before Open.
    void ObserveShown(std::function<void(const QueuedPicture&, int serial, bool endsSeek)> observer)
    {
        shared_.shownObserver = std::move(observer);
    }

private:
    void OpenSound();
    void StartThreads();
    void Shutdown();
    void RequestSeekLocked(std::int64_t position_us, bool toKeyFrame = false, bool tellsPictureTime = false);
    // Waits (`mutex` held through `lock`) until `done` holds, playback failed
    // or ended for good, or the wait limit passed.
    template <class Done>
    void WaitForPresenter(std::unique_lock<std::mutex>& lock, Done done);
    void PostState(PlayerState state);
    void FillAudio(std::uint8_t* out, int length);
    std::int64_t Clamp(std::int64_t position_us) const;

    EngineEventQueue& events_;
    mutable PlaybackShared shared_;
    std::unique_ptr<InputFile> input_;
    std::unique_ptr<StreamDecoder> videoDecoder_;
    std::unique_ptr<StreamDecoder> audioDecoder_;
    std::unique_ptr<PictureConverter> converter_;
    std::unique_ptr<AudioResampler> resampler_;
    AudioOutput audio_;
    std::int64_t audioLatency_us_ = 0;
    MediaInfo info_;

    std::unique_ptr<Demuxer> demuxer_;
    std::unique_ptr<VideoDecodeLoop> videoLoop_;
    std::unique_ptr<AudioDecodeLoop> audioLoop_;
    std::unique_ptr<Presenter> presenter_;
    std::thread demuxThread_;
    std::thread videoThread_;
    std::thread audioThread_;
    std::thread presentThread_;
};

} // namespace media
