#pragma once

#include <QImage>
#include <QString>
#include <QtGlobal>

#include <atomic>
#include <cstdint>

#include "media/ffplayer/IPlayerEvents.h"
#include "media/ffplayer/TPlayState.h"

class QWidget;

namespace media {

// The player as the run-time module offers it. Pure interface: no FFmpeg
// type crosses it, so the program compiles without FFmpeg's headers. Every
// call comes from the user-interface thread. Times are microseconds.
class IModulePlayer {
public:
    virtual ~IModulePlayer() = default;

    virtual void SetEvents(IPlayerEvents* events) = 0;
    // Filter text applied to the pictures of the next Open.
    virtual void SetVideoFilters(const QString& text) = 0;
    // Opens the file and shows its pictures in `screen` (fitted, aspect kept,
    // centred, under the screen's other children). False with LastErrMsg.
    virtual bool Open(const QString& fileName, QWidget* screen, bool paused) = 0;
    virtual void Stop(bool waitForStop) = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void TogglePause() = 0;
    // `toKeyFrame`: land on the key frame at or before the time.
    virtual void Seek(qint64 pts_us, bool waitForSeekEnd, bool toKeyFrame) = 0;
    // One picture forward (`direction` > 0) or back from the one shown, paused
    // there; returns once it is shown, its own time told as the position.
    virtual void StepFrame(int direction) = 0;
    virtual bool Paused() const = 0;
    virtual bool Seeking() const = 0;
    virtual TPlayState PlayState() const = 0;
    virtual void SetMute(bool mute) = 0;
    virtual bool Mute() const = 0;
    virtual QString FileName() const = 0;
    // A copy of the picture shown; a null image when there is none.
    virtual QImage CurrentFrame() const = 0;
    // The shown picture's own time; -1 when none is shown.
    virtual qint64 ShownPictureTime() const = 0;
    virtual QString LastErrMsg() const = 0;

    // Cells whose addresses a filter text carries, read anew for every
    // picture; registered before their address goes into a text.
    virtual void RegisterLiveCell(std::atomic<std::int32_t>* cell) = 0;
    virtual void UnregisterLiveCell(std::atomic<std::int32_t>* cell) = 0;
};

} // namespace media
