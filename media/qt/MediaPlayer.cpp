/*
 * Wraps PlayerEngine for Qt code. Commands go straight to engine_, and the engine's wake-up
 * callback goes through pump_, so DrainEvents runs on the thread that owns this object and turns
 * each taken EngineEvent into a signal. generation_ is bumped by every Open and Close, so a drain
 * stops emitting once a handler has opened or closed a file.
 */
#include "media/qt/MediaPlayer.h"

#include "media/engine/PlayerEngine.h"
#include "media/qt/PictureImage.h"

namespace media {

// pump_ is declared before engine_, so it exists before the engine can call Wake.
MediaPlayer::MediaPlayer(QObject* parent)
    : QObject(parent),
      pump_([this] { DrainEvents(); }),
      engine_(std::make_unique<PlayerEngine>([this] { pump_.Wake(); }))
{
}

// The engine is destroyed first, while pump_, which its wake callback calls, still exists.
MediaPlayer::~MediaPlayer() { engine_.reset(); }

bool MediaPlayer::Open(const QString& path, const OpenOptions& options)
{
    std::string error;
    // Bumped before opening, so a drain running when a handler calls Open stops emitting the old
    // file's events, even if this open fails.
    ++generation_;
    // Cleared first so a failed open leaves FileName empty.
    fileName_.clear();
    if (!engine_->Open(path.toStdString(), options, error)) {
        lastError_ = QString::fromStdString(error);
        return false;
    }
    fileName_ = path;
    lastError_.clear();
    return true;
}

void MediaPlayer::Close()
{
    ++generation_;
    engine_->Close();
}
bool MediaPlayer::IsOpen() const { return engine_->IsOpen(); }
void MediaPlayer::Play() { engine_->Play(); }
void MediaPlayer::Resume() { engine_->Resume(); }
void MediaPlayer::Pause() { engine_->Pause(); }
void MediaPlayer::Stop() { engine_->Stop(); }
void MediaPlayer::Seek(qint64 position_us, bool waitUntilShown, bool toKeyFrame)
{
    engine_->Seek(position_us, waitUntilShown, toKeyFrame);
}
void MediaPlayer::StepFrame(int direction) { engine_->StepFrame(direction); }

bool MediaPlayer::Seeking() const { return engine_->Seeking(); }
bool MediaPlayer::Paused() const { return engine_->Paused(); }
PlayerState MediaPlayer::State() const { return engine_->State(); }
qint64 MediaPlayer::Position_us() const { return engine_->Position_us(); }
MediaInfo MediaPlayer::Info() const { return engine_->Info(); }
bool MediaPlayer::SoundPlays() const { return engine_->SoundPlays(); }
qint64 MediaPlayer::DroppedFrames() const { return engine_->DroppedFrames(); }
std::shared_ptr<const Picture> MediaPlayer::CurrentPicture() const { return engine_->CurrentPicture(); }
QImage MediaPlayer::CurrentImage() const { return CopyToImage(engine_->CurrentPicture()); }

qint64 MediaPlayer::ShownPictureTime_us() const
{
    const auto picture = engine_->CurrentPicture();
    // -1 stands for no current picture from the engine.
    return picture ? picture->pts_us : -1;
}
void MediaPlayer::SetMuted(bool muted) { engine_->SetMuted(muted); }
bool MediaPlayer::Muted() const { return engine_->Muted(); }

void MediaPlayer::DrainEvents()
{
    // A handler may open or close a file; what was taken before belongs to
    // the file that is gone then.
    const unsigned generation = generation_;
    for (const EngineEvent& event : engine_->TakeEvents()) {
        // Example: a StateChanged handler calls Close, generation_ moves from 4 to 5, and the rest
        // of this batch is discarded.
        if (generation != generation_)
            return;
        switch (event.kind) {
        case EngineEvent::Kind::FileOpened: emit FileOpened(event.info); break;
        case EngineEvent::Kind::Position: emit PositionChanged(event.position_us); break;
        case EngineEvent::Kind::State: emit StateChanged(event.state); break;
        case EngineEvent::Kind::Picture: emit PictureChanged(); break;
        case EngineEvent::Kind::Error: emit PlaybackFailed(QString::fromStdString(event.message)); break;
        }
    }
}

} // namespace media
