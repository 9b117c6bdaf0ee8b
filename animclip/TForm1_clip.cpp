// The clip bounds: Set Start and Set End from the player's position, and
// times typed into the two time edits and committed with Enter. The handlers
// never leave ClipStart after ClipEnd: a bound that reaches or crosses the
// other pulls the other onto it. No bound is clamped to the video's length.
#include "animclip/TForm1.h"

#include "animclip/TimeOfDayText.h"
#include "media/vfplayer/TVFMediaPlayer.h"
#include "shell/TimeText.h"

#include <QLineEdit>

namespace animclip {
namespace {

void SetBold(QLineEdit* edit, bool bold)
{
    QFont font = edit->font();
    font.setBold(bold);
    edit->setFont(font);
}

} // namespace

void TForm1::SetClipStart(qint32 time_ms)
{
    state_.ClipStart = time_ms;
    TimeStart_->setText(shell::IntToTimeStr(time_ms));
}

void TForm1::SetClipEnd(qint32 time_ms)
{
    state_.ClipEnd = time_ms;
    TimeEnd_->setText(shell::IntToTimeStr(time_ms));
}

void TForm1::trimleftbuttonClick()
{
    LogEvent(QStringLiteral(" ---> Set Start clicked."));
    if (!VideoIsOpen()) {
        return;
    }
    SetClipStart(MediaPlayer1_->Position_Get_Time());
    if (state_.ClipStart >= state_.ClipEnd) {
        SetClipEnd(MediaPlayer1_->Position_Get_Time());
    }
}

void TForm1::trimrightbuttonClick()
{
    LogEvent(QStringLiteral(" ---> Set End is clicked."));
    if (!VideoIsOpen()) {
        return;
    }
    SetClipEnd(MediaPlayer1_->Position_Get_Time());
    if (state_.ClipEnd <= state_.ClipStart) {
        SetClipStart(MediaPlayer1_->Position_Get_Time());
    }
}

// The time edit of a bound is bold while its button is held.
void TForm1::trimleftbuttonMouseDown()
{
    SetBold(TimeStart_, true);
}

void TForm1::trimleftbuttonMouseUp()
{
    SetBold(TimeStart_, false);
}

void TForm1::trimrightbuttonMouseDown()
{
    SetBold(TimeEnd_, true);
}

void TForm1::trimrightbuttonMouseUp()
{
    SetBold(TimeEnd_, false);
}

void TForm1::TimeStartKeyPress(QChar Key)
{
    if (Key != QChar(13) || !VideoIsOpen()) {
        return;
    }
    LogEvent(QStringLiteral(" ---> Pressed Enter on Movie Start Time (Input Settings)."));
    const std::optional<qint32> typed = TypedTime(*TimeStart_);
    if (!typed) {
        return;
    }
    // The edit keeps the text as typed.
    state_.ClipStart = *typed;
    if (state_.ClipStart >= state_.ClipEnd) {
        SetClipEnd(state_.ClipStart);
    }
}

void TForm1::TimeEndKeyPress(QChar Key)
{
    if (Key != QChar(13) || !VideoIsOpen()) {
        return;
    }
    LogEvent(QStringLiteral(" ---> Pressed Enter on Movie End Time (Input Settings)."));
    const std::optional<qint32> typed = TypedTime(*TimeEnd_);
    if (!typed) {
        return;
    }
    state_.ClipEnd = *typed;
    if (state_.ClipEnd <= state_.ClipStart) {
        SetClipStart(state_.ClipEnd);
    }
}

std::optional<qint32> TForm1::TypedTime(const QLineEdit& edit)
{
    const std::optional<QTime> timeOfDay = TimeOfDayOfText(edit.text());
    if (!timeOfDay) {
        // Not a time of day: both bounds stay as they were.
        const QString refusal = u'\'' + edit.text() + QStringLiteral("' is not a valid time");
        LogEvent(QStringLiteral(" ---> ") + refusal + u'.');
        ShowWarning(refusal + QStringLiteral(".\nPlease type the time as hours:minutes:seconds."));
        return std::nullopt;
    }
    return GetTimeInMilliseconds(*timeOfDay);
}

} // namespace animclip
