#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>

#include "media/ffplayer/IModulePlayer.h"
#include "media/ffplayer/IPlayerEvents.h"
#include "media/ffplayer/TPlayState.h"
#include "media/ffplayer/TSeekFlags.h"

class QWidget;

namespace media {

// The player of reclip. The decoding libraries live in the player module,
// which LoadAVLib loads at run time from the program's "LibAV" folder; until
// then Open fails with a reason and the rest does nothing. Times are
// microseconds; every event comes on the user-interface thread.
class TFFPlayer : public QObject, private IPlayerEvents {
    Q_OBJECT
public:
    explicit TFFPlayer(QObject* parent = nullptr);
    ~TFFPlayer() override;

    bool AVLibLoaded() const;
    // Loads the player module from the folder `APath`. False with the
    // loader's reason in LastErrMsg; a later call tries again.
    bool LoadAVLib(const QString& APath, bool AAutoLoadSDL = true);
    bool SDLLibLoaded() const;
    // Sound comes with the player module (SDL2); `AFile` names the sound
    // library of other builds and is not used. False while the module is
    // not loaded.
    bool LoadSDLLib(const QString& APath, const QString& AFile);

    QString VideoFilters() const { return videoFilters_; }
    // Filter text for the pictures of the next Open.
    void SetVideoFilters(const QString& text);

    bool Open(const QString& AFileName, QWidget* AScreenHandle, bool APaused = false);
    void Stop(bool AWaitForStop);
    void Pause();
    void Resume();
    void TogglePause();
    void Seek(qint64 APTS, TSeekFlags ASeekFlags = 0, bool AWaitForSeekEnd = false);
    // One frame forward (`ADirection` > 0) or back from the frame shown,
    // paused there; returns once it is shown, its own time told as the
    // position.
    void StepFrame(int ADirection);
    bool Paused() const;
    bool Seeking() const;
    TPlayState PlayState() const;
    void SetMute(bool mute);
    bool Mute() const { return mute_; }
    QString FileName() const;
    QImage CurrentFrame() const;
    // The shown picture's own time; -1 when none is shown.
    qint64 ShownPictureTime() const;
    QString LastErrMsg() const;

    // Live cells for the adjustment filters: register a cell before its
    // address goes into a filter text, unregister it before it goes away.
    // Does nothing while the module is not loaded (and then returns false).
    bool RegisterLiveCell(std::atomic<std::int32_t>* cell);
    void UnregisterLiveCell(std::atomic<std::int32_t>* cell);

signals:
    void OnFileOpen(qint64 ADuration, int AFrameWidth, int AFrameHeight, int AScreenWidth, int AScreenHeight);
    void OnPosition(qint64 APTS);
    void OnState(media::TPlayState AState);

private:
    void FileOpened(qint64 duration_us, int frameWidth, int frameHeight, int screenWidth, int screenHeight) override;
    void PositionChanged(qint64 pts_us) override;
    void StateChanged(TPlayState state) override;
    bool EnsurePlayer();
    IModulePlayer* Player() const;

    std::unique_ptr<IModulePlayer> player_;
    QString videoFilters_;
    QString lastErrMsg_;
    bool sdlLoaded_ = false;
    bool mute_ = false;
};

} // namespace media
