#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <memory>

#include "media/engine/MediaInfo.h"
#include "media/engine/OpenOptions.h"
#include "media/engine/Picture.h"
#include "media/engine/PlayerState.h"
#include "media/qt/EventPump.h"

namespace media {

class PlayerEngine;

// The engine for Qt code: the same commands, and the engine's events as
// signals on the thread that owns this object (the user-interface thread).
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    explicit MediaPlayer(QObject* parent = nullptr);
    ~MediaPlayer() override;

    // False with LastError() on failure; the player is then closed.
    bool Open(const QString& path, const OpenOptions& options);
    void Close();
    bool IsOpen() const;
    QString FileName() const { return fileName_; }

    void Play();
    void Resume();
    void Pause();
    void Stop();
    void Seek(qint64 position_us, bool waitUntilShown, bool toKeyFrame = false);
    // One picture forward (`direction` > 0) or back from the one shown, paused
    // there; returns once it is shown. The position is that picture's time.
    void StepFrame(int direction);

    bool Seeking() const;
    bool Paused() const;
    PlayerState State() const;
    qint64 Position_us() const;
    MediaInfo Info() const;
    bool SoundPlays() const;
    qint64 DroppedFrames() const;
    std::shared_ptr<const Picture> CurrentPicture() const;
    // A copy of the picture shown; a null image when there is none.
    QImage CurrentImage() const;
    // The shown picture's own time; -1 when none is shown.
    qint64 ShownPictureTime_us() const;
    void SetMuted(bool muted);
    bool Muted() const;
    QString LastError() const { return lastError_; }

signals:
    void FileOpened(const media::MediaInfo& info);
    void PositionChanged(qint64 position_us);
    void StateChanged(media::PlayerState state);
    void PictureChanged();
    void PlaybackFailed(const QString& message);

private:
    void DrainEvents();

    EventPump pump_;
    std::unique_ptr<PlayerEngine> engine_;
    QString fileName_;
    QString lastError_;
    unsigned generation_ = 0;  // counts opens and closes
};

} // namespace media
