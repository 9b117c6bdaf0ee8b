// Playback commands, the player's position and state events, the position
// bar and the frame steps.
#include "reclip/TForm1.h"

#include "media/ffplayer/TFFPlayer.h"
#include "shell/MouseState.h"
#include "shell/TimeText.h"

#include <QLabel>
#include <QPushButton>
#include <QSlider>

#include <algorithm>
#include <exception>

namespace reclip {
namespace {

// Shift with Left or Right moves this far from the shown picture.
constexpr qint64 kSecondStep_us = 1000000;

// Marks a handler as running for as long as it runs, also when it throws.
class BusyMark {
public:
    explicit BusyMark(bool& busy)
        : busy_(busy)
    {
        busy_ = true;
    }
    ~BusyMark() { busy_ = false; }
    BusyMark(const BusyMark&) = delete;
    BusyMark& operator=(const BusyMark&) = delete;

private:
    bool& busy_;
};

} // namespace

// --- commands ---------------------------------------------------------------

void TForm1::PlayButtonClick()
{
    LogEvent(QStringLiteral("-> Play is clicked"));
    // A pause the window heard of is only resumed while the player still
    // holds it: a player stopped since has nothing left to resume.
    if (state_.LastPlayerState == media::psPause && FFPlayer_->PlayState() == media::psPause) {
        FFPlayer_->Resume();
    } else if (ChosenFileExists()) {
        // Playback starts again from the beginning of the chosen file.
        OpenVideo(dlgOpen().FileName);
    }
}

void TForm1::PauseButtonClick()
{
    LogEvent(QStringLiteral("-> Pause is clicked"));
    FFPlayer_->TogglePause();
}

void TForm1::StopButtonClick()
{
    LogEvent(QStringLiteral("-> Stop is clicked"));
    StopPlayback();
}

void TForm1::StopPlayback()
{
    // The buttons of the play group are released: none stays down.
    for (QPushButton* button : {PlayButton_, PauseButton_, playtrimmedbutton_}) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
    FFPlayer_->Stop(true);
    // Stopped and waited for: a pause seen before is over.
    state_.LastPlayerState = media::psStop;
    VideoTrackBar_->setValue(0);
    VideoViewPanel_->repaint();
}

void TForm1::StopConvertButtonClick()
{
    LogEvent(QStringLiteral("-> Stop is clicked"));
    StopPlayback();
    StopConversionJob();
}

void TForm1::playtrimmedbuttonClick()
{
    LogEvent(QStringLiteral("-> PLay trimmed part is clicked"));
    if (!FileChosen()) {
        return;
    }
    state_.PlayTrimmed = true;
    switch (FFPlayer_->PlayState()) {
    case media::psPause:
        FFPlayer_->Resume();
        break;
    case media::psPlay:
        SeekPlayer(state_.TrimStart, false);
        break;
    case media::psStop:
    case media::psEnd:
        OpenVideo(dlgOpen().FileName);
        SeekPlayer(state_.TrimStart, false);
        break;
    case media::psResume:
    case media::psStep:
        break;
    }
}

void TForm1::StepBackClick()
{
    LogEvent(QStringLiteral("-> Step back is clicked"));
    StepFrames(-1);
}

void TForm1::StepForwardClick()
{
    LogEvent(QStringLiteral("-> Step forward is clicked"));
    StepFrames(1);
}

void TForm1::StepBackSecondClick()
{
    LogEvent(QStringLiteral("-> 1 second back is pressed"));
    StepSeconds(-1);
}

void TForm1::StepForwardSecondClick()
{
    LogEvent(QStringLiteral("-> 1 second forward is pressed"));
    StepSeconds(1);
}

void TForm1::GoToTrimStartClick()
{
    LogEvent(QStringLiteral("-> Go to trim start is pressed"));
    if (VideoIsOpen()) {
        SeekPlayer(state_.TrimStart, true);
    }
}

void TForm1::GoToTrimEndClick()
{
    LogEvent(QStringLiteral("-> Go to trim end is pressed"));
    if (VideoIsOpen()) {
        SeekPlayer(state_.TrimEnd, true);
    }
}

void TForm1::StepFrames(int direction)
{
    if (!VideoIsOpen() || state_.FDuration <= 0) {
        return;
    }
    // The player pauses and decodes the picture next to the one it shows,
    // whatever the frame rate; it tells that picture's own time.
    FFPlayer_->StepFrame(direction);
}

void TForm1::StepSeconds(int direction)
{
    if (!VideoIsOpen() || state_.FDuration <= 0) {
        return;
    }
    if (!FFPlayer_->Paused()) {
        FFPlayer_->Pause();
    }
    // From the picture shown; the position told while playing is the clock's.
    const qint64 shown = FFPlayer_->ShownPictureTime();
    if (shown < 0) {
        return;
    }
    const qint64 target = std::clamp(shown + direction * kSecondStep_us, qint64{0}, state_.FDuration);
    SeekPlayer(target, true);
}

// --- player events ----------------------------------------------------------

void TForm1::FFPlayerPosition(qint64 APTS)
{
    if (state_.PositionBusy) {
        return;
    }
    const BusyMark busy(state_.PositionBusy);
    try {
        if (APTS >= 0 && state_.FDuration > 0 && !state_.TrackDragging) {
            VideoTrackBar_->setValue(static_cast<int>(APTS * VideoTrackBar_->maximum() / state_.FDuration));
        }
        if (APTS > 0) {
            // During a job the status tells the converted time, which the
            // job's progress writes; the player may only show the key frame
            // before it.
            if (!JobRunning_) {
                LabelStatus_->setText(QStringLiteral("Playing ") + shell::Int64toTimeString(APTS) +
                                      QStringLiteral(" / ") + shell::Int64toTimeString(state_.FDuration));
            }
            state_.LastPTS = APTS;
            if (state_.LeftLive || state_.LeftOnce) {
                SetTrimStart(state_.LastPTS);
                if (state_.LeftOnce) {
                    state_.LeftOnce = false;
                    state_.LeftLive = false;
                }
                UpdatetrimmedTimeLine();
            }
            if (state_.RightLive || state_.RightOnce) {
                SetTrimEnd(state_.LastPTS);
                if (state_.RightOnce) {
                    state_.RightOnce = false;
                    state_.RightLive = false;
                }
                UpdatetrimmedTimeLine();
            }
        }
        if (state_.PlayTrimmed && APTS >= state_.TrimEnd) {
            SeekPlayer(state_.TrimStart, true);
        }
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_FFPlayerPosition);
    }
}

void TForm1::FFPlayerState(media::TPlayState AState)
{
    state_.LastPlayerState = AState;
    if (AState != media::psEnd) {
        return;
    }
    if (JobRunning_) {
        // A preview played to the end during a job ends the playback only:
        // the player holds its picture and goes on following the job.
        FFPlayer_->Pause();
        return;
    }
    // The end of the file stops playback.
    StopConvertButtonClick();
}

// --- position bar -----------------------------------------------------------

void TForm1::VideoTrackBarStartDragButton()
{
    LogEvent(QStringLiteral("-> Trackbar position is changing."));
    state_.TrackDragging = true;
}

void TForm1::VideoTrackBarLastChange()
{
    if (shell::IsMouseDown()) {
        return;
    }
    try {
        SeekPlayer(state_.FDuration * VideoTrackBar_->value() / VideoTrackBar_->maximum(), false);
        state_.TrackDragging = false;
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_VideoTrackBarLastChange);
    }
}

} // namespace reclip
