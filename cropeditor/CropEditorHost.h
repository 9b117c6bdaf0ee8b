#pragma once

#include "cropeditor/PictureGeometry.h"

#include <QSize>
#include <QString>

#include <optional>

namespace cropeditor {

// What the crop editor needs of the window it works in. Each main window
// implements it; the player members have do-nothing defaults so that each
// window overrides those of its own player only.
class CropEditorHost {
public:
    virtual ~CropEditorHost() = default;

    // The window's events log and error path.
    virtual void LogEvent(const QString& message) = 0;
    virtual void ReportError(const QString& message, const QString& code) = 0;

    // Raised before every value the program writes into a field; the field's
    // change handler, which runs inside the write, clears it. The window owns
    // it (reclip shares it with its picture-adjustment fields).
    virtual bool& SuppressEditChange() = 0;

    // The video size and the picture rectangle on the video surface.
    virtual PictureGeometry& Picture() = 0;

    // A video is open (animclip: the player has a file name).
    virtual bool VideoIsOpen() const = 0;

    // animclip's player: the commanded play state (0 nothing played yet,
    // 1 playing, 2 paused or stopped), PausePlayer (which reports its own
    // failure) and Play.
    virtual int PlayState() const { return 0; }
    virtual void PausePlayer() {}
    virtual void Play() {}

    // reclip's player: whether its play state is stopped, and the size of
    // its current frame picture (none while it has no frame).
    virtual bool PlayerStopped() const { return false; }
    virtual std::optional<QSize> CurrentFrameSize() const { return std::nullopt; }

    // reclip: brightness, contrast and saturation fields and their live
    // values to 0, each field write announced with SuppressEditChange.
    virtual void ResetPictureAdjustments() {}
};

} // namespace cropeditor
