// The 50 ms tick that keeps the track bar and the position text current,
// loops the clip and ends a recording at the clip end; and the track bar,
// which counts whole seconds.
#include "animclip/TForm1.h"

#include "animclip/BusyMark.h"
#include "media/vfplayer/TVFMediaPlayer.h"
#include "shell/Round.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QTimer>

#include <exception>

namespace animclip {

void TForm1::Timer3Timer()
{
    // A tick let through by a handler inside this one (the processing
    // window, an error dialog) must not run, nor clear the outer mark.
    if (Timer3Tag_ != 0) {
        return;
    }
    const BusyMark busy(Timer3Tag_, 1, 0);
    try {
        if (state_.PlayState != 1) {
            return;
        }
        media::TVFMediaPlayer& player = *MediaPlayer1_;
        // The busy mark keeps this change from seeking.
        VideoTrackBar_->setValue(static_cast<int>(shell::Round(player.Position_Get_Time() / 1000.0)));
        if (StopConvertButton_->isHidden()) {
            LabelStatus_->setText(media::TVFMediaPlayer::Helpful_SecondsToTimeFormatted(VideoTrackBar_->value()) +
                                  u'/' +
                                  media::TVFMediaPlayer::Helpful_SecondsToTimeFormatted(VideoTrackBar_->maximum()));
        }
        if (state_.ClipMode && player.Position_Get_Time() >= state_.ClipEnd) {
            if (Timer1_->isActive()) {
                StopConvertButtonClick();
            } else {
                SeekPlayer(state_.ClipStart);
            }
        }
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_Timer3Timer);
    }
}

void TForm1::VideoTrackBarChange()
{
    if (Timer3Tag_ != 0) {
        return;
    }
    SeekPlayer(VideoTrackBar_->value() * 1000);
}

} // namespace animclip
