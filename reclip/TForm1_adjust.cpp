// Brightness, contrast and saturation: the fields write the live cells the
// preview filters read for every picture, so a change shows on the next
// frame without reopening the video, and on the paused picture at once.
#include "reclip/TForm1.h"

#include "media/ffplayer/TFFPlayer.h"

#include <QSpinBox>

namespace reclip {

void TForm1::edBrightnessChange()
{
    if (SuppressEditChange_) {
        SuppressEditChange_ = false;
        return;
    }
    FBrightness_ = edBrightness_->value();
    ShowAdjustmentsOnPausedPicture();
}

void TForm1::edContrastChange()
{
    if (SuppressEditChange_) {
        SuppressEditChange_ = false;
        return;
    }
    FContrast_ = edContrast_->value();
    ShowAdjustmentsOnPausedPicture();
}

void TForm1::edSaturationChange()
{
    if (SuppressEditChange_) {
        SuppressEditChange_ = false;
        return;
    }
    FSaturation_ = edSaturation_->value();
    ShowAdjustmentsOnPausedPicture();
}

void TForm1::ShowAdjustmentsOnPausedPicture()
{
    // During a job the player follows the converted time; playing, the next
    // picture shows the change anyway.
    if (JobRunning_ || !VideoIsOpen() || FFPlayer_->PlayState() != media::psPause) {
        return;
    }
    // An exact seek to the shown picture's own time lands on that picture.
    const qint64 shown = FFPlayer_->ShownPictureTime();
    if (shown >= 0) {
        SeekPlayer(shown, false);
    }
}

void TForm1::ResetPictureAdjustments()
{
    SetAdjustmentField(edBrightness_, 0);
    SetAdjustmentField(edContrast_, 0);
    SetAdjustmentField(edSaturation_, 0);
    FBrightness_ = 0;
    FContrast_ = 0;
    FSaturation_ = 0;
}

void TForm1::SetAdjustmentField(QSpinBox* field, int value)
{
    // The field announces only a value it did not hold; a raised flag left
    // behind would swallow the user's next change.
    if (field->value() == value) {
        return;
    }
    SuppressEditChange_ = true;
    field->setValue(value);
}

} // namespace reclip
