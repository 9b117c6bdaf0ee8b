#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "media/engine/EngineEvent.h"
#include "media/engine/MediaInfo.h"
#include "media/engine/OpenOptions.h"
#include "media/engine/Picture.h"
#include "media/engine/PlayerState.h"

namespace media {

class EngineEventQueue;
class PlaybackSession;

// The player: demuxing, decoding and presenting on threads of its own, with
// the sound as the master clock. Commands come from one thread (the
// user-interface thread); the engine calls `wake` from any thread when events
// are waiting, and the owner then fetches them with TakeEvents on its own
// thread. Times are microseconds from the first video frame.
class PlayerEngine {
public:
    explicit PlayerEngine(std::function<void()> wake);
    ~PlayerEngine();
    PlayerEngine(const PlayerEngine&) = delete;
    PlayerEngine& operator=(const PlayerEngine&) = delete;

    // Closes what was open, opens `path` (UTF-8) and waits for its first
    // picture. On failure the player stays closed and usable; `error` holds
    // a one-line reason.
    bool Open(const std::string& path, const OpenOptions& options, std::string& error);
    void Close();
    bool IsOpen() const;

    void Play();    // from the end, starts over
    void Resume();  // as Play, told as "resume"
    void Pause();
    void Stop();    // pauses where it is, told as "stop"
    void Seek(std::int64_t position_us, bool waitUntilShown, bool toKeyFrame = false);
    // One picture forward (`direction` > 0) or back from the one shown,
    // paused there (told as "paused" when it was playing); returns once it
    // is shown. The position told is that picture's own time.
    void StepFrame(int direction);

    bool Seeking() const;
    bool Paused() const;
    PlayerState State() const;
    std::int64_t Position_us() const;
    std::shared_ptr<const Picture> CurrentPicture() const;
    // The open file's information; the picture size is the shown size.
    MediaInfo Info() const;
    bool SoundPlays() const;
    std::int64_t DroppedFrames() const;
    void SetMuted(bool muted);
    bool Muted() const { return muted_; }

    std::vector<EngineEvent> TakeEvents();

private:
    std::unique_ptr<EngineEventQueue> events_;
    std::unique_ptr<PlaybackSession> session_;
    bool muted_ = false;
    PlayerState closedState_ = PlayerState::Stopped;
};

} // namespace media
