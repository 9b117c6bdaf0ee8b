// The trim timeline: the two handles under the position bar with the line
// between them, Set start / Set end, the two time fields and Reset.
#include "reclip/TForm1.h"

#include "cropeditor/CropEditor.h"
#include "media/ffplayer/TFFPlayer.h"
#include "shell/Round.h"
#include "shell/TimeText.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QTime>

#include <exception>
#include <optional>

namespace reclip {
namespace {

// The start of the video lies at this Left, its end this far right of the bar's width.
constexpr int kTimelineOrigin = 10;
// Handles of an empty range stand this far apart.
constexpr int kEmptyRangeGap = 11;

// The time of day a time field holds; nothing when its text is no valid time.
std::optional<QTime> FieldTime(const QLineEdit& field)
{
    QString text = field.text();
    // Spaces are dropped before parsing, so a field typed as "0 : 01 : 05" still reads as H:mm:ss.
    text.remove(u' ');
    const QTime time = QTime::fromString(text, QStringLiteral("H:mm:ss"));
    // Text that is no valid H:mm:ss time gives nothing, and each key handler then falls back to
    // its own default.
    if (!time.isValid()) {
        return std::nullopt;
    }
    return time;
}

} // namespace

// --- arithmetic of the timeline ---------------------------------------------

qint64 TForm1::TimeOfHandleLeft(int left) const
{
    // The handle's offset from kTimelineOrigin becomes a whole percentage of the bar's width, then
    // that share of FDuration over the bar's maximum. Example: width 500 and left 260 give 50;
    // with a maximum of 100 and FDuration 60,000,000 µs the time is 30,000,000 µs. The rounding
    // makes a drag move the time in steps of FDuration divided by the maximum.
    const qint64 hundredths = shell::Round((left - kTimelineOrigin) * 100.0 / VideoTrackBar_->width());
    return state_.FDuration * hundredths / VideoTrackBar_->maximum();
}

// The inverse of TimeOfHandleLeft, truncating at each integer division: 30,000,000 of 60,000,000
// µs with a maximum of 100 gives 50, and on a bar 500 wide a left of 250 + 10 = 260.
int TForm1::HandleLeftOfTime(qint64 time_us) const
{
    // Without a length there is nothing to place the time on.
    if (state_.FDuration <= 0) {
        // This also keeps the division below from dividing by zero.
        return kTimelineOrigin;
    }
    const qint64 value = time_us * VideoTrackBar_->maximum() / state_.FDuration;
    return static_cast<int>(value * VideoTrackBar_->width() / 100 + kTimelineOrigin);
}

int TForm1::HandleLeftOfBar() const
{
    // The bar's value, taken as a percentage of its width, gives the left, so a handle set from
    // the bar sits under the current position.
    return VideoTrackBar_->width() * VideoTrackBar_->value() / 100 + kTimelineOrigin;
}

// The line runs from 6 pixels right of the left handle's centre to 6 pixels left of the right
// handle's centre, both centres taken with the left handle's half width. Example: half 6, handles
// at 10 and 510 give left 22 and width 488. Handles that meet or cross give a negative width,
// clamped to 0.
void TForm1::UpdatetrimmedTimeLine()
{
    const int half = imgTrimLeft_->width() / 2;
    const int left = imgTrimLeft_->x() + half + 6;
    const int width = imgTrimRight_->x() + half - left - 6;
    TrimmedTimeLine_->setGeometry(left, imgTrimLeft_->y(), std::max(width, 0), TrimmedTimeLine_->height());
    TrimmedTimeLine_->raise();
}

// The handles go to the two ends of the timeline, under the bar, and the bar rewinds to 0; the
// trim times are left as they are.
void TForm1::PlaceTrimHandles()
{
    const int top = VideoTrackBar_->y() + VideoTrackBar_->height();
    imgTrimLeft_->move(kTimelineOrigin, top);
    imgTrimRight_->move(VideoTrackBar_->width() + kTimelineOrigin, top);
    UpdatetrimmedTimeLine();
    VideoTrackBar_->setValue(0);
}

// Keeps state_.TrimStart and its field in step; the field's text is what TimeStartKeyPress parses
// back.
void TForm1::SetTrimStart(qint64 time_us)
{
    state_.TrimStart = time_us;
    TimeStart_->setText(shell::Int64toTimeString(time_us));
}

void TForm1::SetTrimEnd(qint64 time_us)
{
    state_.TrimEnd = time_us;
    TimeEnd_->setText(shell::Int64toTimeString(time_us));
}

// --- dragging the handles ---------------------------------------------------

void TForm1::imgTrimLeftMouseDown(int X)
{
    LogEvent(QStringLiteral("-> Trimming video"));
    state_.PlayTrimmed = false;
    state_.LeftLive = true;
    state_.LeftDragging = true;
    // The press position inside the handle is the anchor each later move is measured from.
    state_.LeftAnchorX = X;
    // The player stays paused through the drag; ReleaseTrimHandle resumes it.
    FFPlayer_->Pause();
}

void TForm1::imgTrimRightMouseDown(int X)
{
    LogEvent(QStringLiteral("-> Trimming video."));
    state_.PlayTrimmed = false;
    state_.RightLive = true;
    state_.RightDragging = true;
    state_.RightAnchorX = X;
    FFPlayer_->Pause();
}

void TForm1::imgTrimLeftMouseMove(int X)
{
    if (!state_.LeftDragging) {
        return;
    }
    try {
        const int moved = imgTrimLeft_->x() + X - state_.LeftAnchorX;
        // A move is only taken while the handle stays left of the right handle and strictly inside
        // the timeline; any other move is dropped, not clamped, so the handle can stop short of
        // its limit.
        if (!(moved < imgTrimRight_->x() && moved > kTimelineOrigin &&
              moved < VideoTrackBar_->width() + kTimelineOrigin)) {
            return;
        }
        imgTrimLeft_->move(moved, imgTrimLeft_->y());
        UpdatetrimmedTimeLine();
        // The position the player reaches becomes TrimStart.
        SeekPlayer(TimeOfHandleLeft(moved), false);
    } catch (const std::exception&) {
        // A standard exception during the move is reported under this handler's own code, and the
        // drag goes on.
        ReportError(shell::clm::CLM_imgTrimLeftMouseMove);
    }
}

void TForm1::imgTrimRightMouseMove(int X)
{
    if (!state_.RightDragging) {
        return;
    }
    try {
        const int moved = imgTrimRight_->x() + X - state_.RightAnchorX;
        // As for the left handle, but this one must stay right of the left handle.
        if (!(moved > imgTrimLeft_->x() && moved > kTimelineOrigin &&
              moved < VideoTrackBar_->width() + kTimelineOrigin)) {
            return;
        }
        imgTrimRight_->move(moved, imgTrimRight_->y());
        UpdatetrimmedTimeLine();
        SeekPlayer(TimeOfHandleLeft(moved), false);
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_imgTrimRightMouseMove);
    }
}

void TForm1::imgTrimLeftMouseUp()
{
    ReleaseTrimHandle(state_.LeftDragging, state_.LeftOnce);
}

void TForm1::imgTrimRightMouseUp()
{
    ReleaseTrimHandle(state_.RightDragging, state_.RightOnce);
}

void TForm1::ReleaseTrimHandle(bool& dragging, bool& once)
{
    // Cleared first so that move events handled during the wait below do nothing.
    dragging = false;
    // Position events run during the wait: the last seek's picture is the
    // one the trim time is taken from.
    while (FFPlayer_->Seeking()) {
        // Handles pending events for up to 10 ms per turn until the player's seek has finished.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    once = true;
    if (FFPlayer_->Paused()) {
        FFPlayer_->Resume();
    }
}

// --- buttons and fields -----------------------------------------------------

void TForm1::trimleftbuttonClick()
{
    LogEvent(QStringLiteral("-> Trim Left is clicked"));
    // The start takes the time of the last shown frame, and the left handle goes to the bar's
    // position.
    SetTrimStart(state_.LastPTS);
    imgTrimLeft_->move(HandleLeftOfBar(), imgTrimLeft_->y());
    UpdatetrimmedTimeLine();
    // An empty or inverted range collapses: the end takes the same time, the right handle takes
    // the left handle's place, the left handle steps kEmptyRangeGap to the left and the line
    // shrinks to zero width. Example: last frame at 40 s with TrimEnd at 30 s sets both to 40 s.
    if (state_.TrimStart >= state_.TrimEnd) {
        SetTrimEnd(state_.LastPTS);
        imgTrimRight_->move(imgTrimLeft_->x(), imgTrimRight_->y());
        imgTrimLeft_->move(imgTrimLeft_->x() - kEmptyRangeGap, imgTrimLeft_->y());
        TrimmedTimeLine_->resize(0, TrimmedTimeLine_->height());
    }
}

void TForm1::trimrightbuttonClick()
{
    LogEvent(QStringLiteral("-> Trim Right is clicked"));
    SetTrimEnd(state_.LastPTS);
    imgTrimRight_->move(HandleLeftOfBar(), imgTrimRight_->y());
    UpdatetrimmedTimeLine();
    // The mirror case: the start follows the end and the right handle steps kEmptyRangeGap to the
    // right.
    if (state_.TrimStart >= state_.TrimEnd) {
        SetTrimStart(state_.LastPTS);
        imgTrimLeft_->move(imgTrimRight_->x(), imgTrimLeft_->y());
        imgTrimRight_->move(imgTrimRight_->x() + kEmptyRangeGap, imgTrimRight_->y());
        TrimmedTimeLine_->resize(0, TrimmedTimeLine_->height());
    }
}

void TForm1::TimeStartKeyPress(QChar Key)
{
    // Only Enter (carriage return, 13) commits the field; other keys are left to the edit.
    if (Key != QChar(13)) {
        return;
    }
    LogEvent(QStringLiteral("-> Movie Start Time is entered."));
    if (!FileChosen()) {
        return;
    }
    const std::optional<QTime> typed = FieldTime(*TimeStart_);
    // An unreadable field sets the start to 0. State is set directly, not through SetTrimStart, so
    // the field keeps the text as typed.
    state_.TrimStart = typed ? GetTimeInMicroSeconds(*typed) : 0;
    imgTrimLeft_->move(HandleLeftOfTime(state_.TrimStart), imgTrimLeft_->y());
    if (state_.TrimStart >= state_.TrimEnd) {
        SetTrimEnd(state_.TrimStart);
        imgTrimRight_->move(imgTrimLeft_->x(), imgTrimRight_->y());
        imgTrimLeft_->move(imgTrimLeft_->x() - kEmptyRangeGap, imgTrimLeft_->y());
    }
    // Run after the collapse so the line follows the handles' final places.
    UpdatetrimmedTimeLine();
}

void TForm1::TimeEndKeyPress(QChar Key)
{
    if (Key != QChar(13) || !FileChosen()) {
        return;
    }
    const std::optional<QTime> typed = FieldTime(*TimeEnd_);
    // An unreadable end stands for the whole length, FDuration.
    state_.TrimEnd = typed ? GetTimeInMicroSeconds(*typed) : state_.FDuration;
    imgTrimRight_->move(HandleLeftOfTime(state_.TrimEnd), imgTrimRight_->y());
    // An end equal to the start collapses the range here as well.
    if (state_.TrimEnd <= state_.TrimStart) {
        SetTrimStart(state_.TrimEnd);
        imgTrimLeft_->move(imgTrimRight_->x(), imgTrimLeft_->y());
        imgTrimRight_->move(imgTrimRight_->x() + kEmptyRangeGap, imgTrimRight_->y());
    }
    UpdatetrimmedTimeLine();
}

void TForm1::resetbuttonClick()
{
    LogEvent(QStringLiteral("-> Reset is clicked"));
    // The handles go back to the ends first, then the range becomes the full length.
    PlaceTrimHandles();
    SetTrimStart(0);
    SetTrimEnd(state_.FDuration);
    // The crop area becomes the whole frame, the adjustments 0.
    cropEditor_->CropAreaToEdits(true, false);
}

} // namespace reclip
