/*
 * Forwards commands from the owner's thread to the one PlaybackSession open at a time, and answers
 * queries with closed defaults (stopped, paused, position 0, no picture) when none is open. Open
 * builds a new session and keeps it only once it has opened, so a failure leaves the engine
 * closed. The mute choice lives in the engine, so it carries over to each file opened later.
 * Events flow through the one queue the engine owns for its whole life.
 */
#include "media/engine/PlayerEngine.h"

#include "media/engine/EngineEventQueue.h"
#include "media/engine/PlaybackSession.h"

#include <cstdlib>
#include <mutex>

extern "C" {
#include <libavutil/log.h>
}

namespace media {

namespace {
// FFmpeg's own log goes to standard error; the player reports through its
// error texts instead. VANTOREL_FFMPEG_LOG=1 brings the log back.
void QuietFfmpegLog()
{
    // call_once sets the log level once per process, however many engines are made.
    static std::once_flag once;
    std::call_once(once, [] {
        if (!std::getenv("VANTOREL_FFMPEG_LOG"))
            av_log_set_level(AV_LOG_QUIET);
    });
}
} // namespace

PlayerEngine::PlayerEngine(std::function<void()> wake)
    : events_(std::make_unique<EngineEventQueue>(std::move(wake)))
{
    QuietFfmpegLog();
}

PlayerEngine::~PlayerEngine() { Close(); }

bool PlayerEngine::Open(const std::string& path, const OpenOptions& options, std::string& error)
{
    // The old session is torn down first, so its threads are joined and its events cleared before
    // the new session can post any.
    Close();
    OpenOptions effective = options;
    // Either the caller's options or an earlier SetMuted is enough to open muted.
    effective.muted = effective.muted || muted_;
    auto session = std::make_unique<PlaybackSession>(*events_);
    if (!session->Open(path, effective, error))
        return false;  // the session shuts down as it goes
    session_ = std::move(session);
    // The session's events only flow once it is announced, so they come after session_ holds it;
    // the caller's own paused flag decides whether it starts playing.
    session_->Announce(options.paused);
    return true;
}

void PlayerEngine::Close()
{
    session_.reset();
    // Reset destroys the session, which joins its threads; clearing afterwards drops any event
    // they posted while shutting down.
    events_->Clear();
}

bool PlayerEngine::IsOpen() const { return session_ != nullptr; }

void PlayerEngine::Play()
{
    if (session_)
        session_->Play(PlayerState::Playing);
}

void PlayerEngine::Resume()
{
    if (session_)
        session_->Play(PlayerState::Resumed);
}

void PlayerEngine::Pause()
{
    if (session_)
        session_->Pause(PlayerState::Paused);
}

void PlayerEngine::Stop()
{
    if (session_)
        session_->Pause(PlayerState::Stopped);
}

void PlayerEngine::Seek(std::int64_t position_us, bool waitUntilShown, bool toKeyFrame)
{
    if (session_)
        session_->Seek(position_us, waitUntilShown, toKeyFrame);
}

void PlayerEngine::StepFrame(int direction)
{
    if (session_)
        session_->StepFrame(direction, PlayerState::Paused);
}

bool PlayerEngine::Seeking() const { return session_ && session_->Seeking(); }

bool PlayerEngine::Paused() const { return !session_ || session_->Paused(); }

PlayerState PlayerEngine::State() const { return session_ ? session_->State() : closedState_; }

std::int64_t PlayerEngine::Position_us() const { return session_ ? session_->Position_us() : 0; }

std::shared_ptr<const Picture> PlayerEngine::CurrentPicture() const
{
    return session_ ? session_->Current() : nullptr;
}

MediaInfo PlayerEngine::Info() const { return session_ ? session_->Info() : MediaInfo{}; }

bool PlayerEngine::SoundPlays() const { return session_ && session_->SoundPlays(); }

std::int64_t PlayerEngine::DroppedFrames() const { return session_ ? session_->DroppedFrames() : 0; }

void PlayerEngine::SetMuted(bool muted)
{
    muted_ = muted;
    if (session_)
        session_->SetMuted(muted);
}

std::vector<EngineEvent> PlayerEngine::TakeEvents() { return events_->Take(); }

} // namespace media
