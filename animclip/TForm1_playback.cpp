// The playback commands of the buttons and the "Control" menu, and stepping.
// With no video open each command only writes its log line.
#include "animclip/TForm1.h"

#include "animclip/BusyMark.h"
#include "media/vfplayer/TVFMediaPlayer.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <exception>

namespace animclip {

void TForm1::PlayButtonClick()
{
    LogEvent(QStringLiteral(" ---> Play clicked."));
    if (!VideoIsOpen()) {
        return;
    }
    state_.ClipMode = false;
    MediaPlayer1_->Play();
    state_.PlayState = 1;
    ShowPlayButton(false);
}

void TForm1::PauseButtonClick()
{
    LogEvent(QStringLiteral(" ---> Pause clicked."));
    if (!VideoIsOpen()) {
        return;
    }
    MediaPlayer1_->Pause();
    state_.PlayState = 2;
    ShowPlayButton(true);
}

void TForm1::playtrimmedbuttonClick()
{
    LogEvent(QStringLiteral(" ---> Play Clip is clicked."));
    if (!VideoIsOpen()) {
        return;
    }
    state_.ClipMode = true;
    if (state_.PlayState != 1) {
        MediaPlayer1_->Play();
    }
    SeekPlayer(state_.ClipStart);
    state_.PlayState = 1;
    ShowPlayButton(false);
}

void TForm1::StopButtonClick()
{
    LogEvent(QStringLiteral(" ---> Stop is clicked."));
    if (!VideoIsOpen()) {
        return;
    }
    try {
        for (QPushButton* button : {playtrimmedbutton_, PlayButton_, PauseButton_}) {
            button->setDown(false);
        }
        MediaPlayer1_->Stop();
        SeekPlayer(0);
        VideoTrackBar_->setValue(0);
        LabelStatus_->setText(QStringLiteral("Status: Ready to convert"));
        state_.PlayState = 2;
        ShowPlayButton(true);
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_StopButtonClick);
    }
}

void TForm1::xPlayButtonClick()
{
    LogEvent(QStringLiteral(" ---> Play is clicked."));
    if (!VideoIsOpen()) {
        return;
    }
    state_.ClipMode = false;
    // The player is told to play whenever the state does not already say it
    // plays, so the state and the player agree afterwards.
    if (state_.PlayState != 1) {
        MediaPlayer1_->Play();
    }
    state_.PlayState = 1;
}

void TForm1::xPauseButtonClick()
{
    LogEvent(QStringLiteral(" ---> Pause is clicked."));
    if (!VideoIsOpen()) {
        return;
    }
    PausePlayer();
    if (state_.PlayState == 1) {
        state_.PlayState = 2;
    }
}

void TForm1::PausePlayer()
{
    try {
        MediaPlayer1_->Pause();
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_PausePlayer);
    }
}

// --- stepping ---------------------------------------------------------------

void TForm1::spSkinButton1Click()
{
    LogEvent(QStringLiteral(" ---> 1 sec. left clicked."));
    PlayerStep(-1000);
}

void TForm1::spSkinButton2Click()
{
    LogEvent(QStringLiteral(" ---> 0.1 sec. left clicked."));
    PlayerStep(-100);
}

void TForm1::spSkinButton3Click()
{
    LogEvent(QStringLiteral(" ---> 0.1 sec. right clicked."));
    PlayerStep(100);
}

void TForm1::spSkinButton4Click()
{
    LogEvent(QStringLiteral(" ---> 1 sec. right clicked."));
    PlayerStep(1000);
}

void TForm1::PlayerStep(int step)
{
    RunPlayerStep([this, step] {
        // Not clamped: near the start the target may be negative, near the
        // end past the length; the player shows the first or last picture.
        SeekPlayer(MediaPlayer1_->Position_Get_Time() + step);
        if (state_.PlayState != 2) {
            MediaPlayer1_->Pause();
        }
    });
}

void TForm1::RunPlayerStep(const std::function<void()>& move)
{
    if (state_.StepBusy) {
        return;
    }
    const BusyMark busy(state_.StepBusy, true, false);
    if (!VideoIsOpen()) {
        return;
    }
    try {
        move();
        state_.PlayState = 2;
        ShowPlayButton(true);
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_PlayerStep);
    }
}

} // namespace animclip
