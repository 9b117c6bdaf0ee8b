/*
 * Declares ModulePlayer, a QObject so that it can receive MediaPlayer signals and queue calls to
 * itself, and also the IModulePlayer handed across the module boundary. It owns the engine wrapper
 * and the picture widget, but not the event sink.
 */
#pragma once

#include <QObject>
#include <QPointer>

#include "media/ffplayer/IModulePlayer.h"
#include "media/qt/MediaPlayer.h"
#include "media/qt/PictureWidget.h"

namespace media {

// The player the module hands out: the engine with a picture widget placed
// in the screen the program names at Open.
class ModulePlayer : public QObject, public IModulePlayer {
    Q_OBJECT
public:
    ModulePlayer();
    ~ModulePlayer() override;

    // Not owned: the sink must outlive any event that may still arrive, and null turns forwarding
    // off.
    void SetEvents(IPlayerEvents* events) override { events_ = events; }
    // Only stored; it takes effect at the next Open, not on the file already playing.
    void SetVideoFilters(const QString& text) override { videoFilters_ = text; }
    bool Open(const QString& fileName, QWidget* screen, bool paused) override;
    void Stop(bool waitForStop) override;
    void Pause() override;
    void Resume() override;
    void TogglePause() override;
    void Seek(qint64 pts_us, bool waitForSeekEnd, bool toKeyFrame) override;
    void StepFrame(int direction) override;
    bool Paused() const override;
    bool Seeking() const override;
    TPlayState PlayState() const override;
    void SetMute(bool mute) override { player_.SetMuted(mute); }
    bool Mute() const override { return player_.Muted(); }
    QString FileName() const override { return fileName_; }
    QImage CurrentFrame() const override { return player_.CurrentImage(); }
    qint64 ShownPictureTime() const override { return player_.ShownPictureTime_us(); }
    QString LastErrMsg() const override { return lastErrMsg_; }
    void RegisterLiveCell(std::atomic<std::int32_t>* cell) override;
    void UnregisterLiveCell(std::atomic<std::int32_t>* cell) override;

private:
    void ShowIn(QWidget* screen);
    void TellFileOpened(const MediaInfo& info);
    void TellState(TPlayState state);

    MediaPlayer player_;
    // A QPointer because the widget is a child of the screen and may be deleted with it; reads
    // then see null.
    QPointer<PictureWidget> picture_;
    IPlayerEvents* events_ = nullptr;
    QString videoFilters_;
    // Set only by a successful Open; Stop and a failed Open leave it unchanged.
    QString fileName_;
    QString lastErrMsg_;
};

} // namespace media
