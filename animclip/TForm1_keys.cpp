// The keyboard: the commands of the buttons on keys, and frame steps.
// Space plays or pauses, Left and Right step one frame, Shift+Left and
// Shift+Right one second, I and O set the clip start and end, Ctrl+O opens a
// video and Return starts the recording. A key typed into a field or a list
// stays there and runs no command.
#include "animclip/TForm1.h"

#include "media/vfplayer/TVFMediaPlayer.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace animclip {

namespace {

bool TakesTyping(const QWidget* focused)
{
    return qobject_cast<const QLineEdit*>(focused) || qobject_cast<const QAbstractSpinBox*>(focused) ||
           qobject_cast<const QComboBox*>(focused);
}

} // namespace

void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (TakesTyping(focusWidget()) || !RunKeyCommand(event->key(), event->modifiers())) {
        ProgramWindow::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool TForm1::RunKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    const bool shift = modifiers & Qt::ShiftModifier;
    const bool control = modifiers & Qt::ControlModifier;
    if (control) {
        if (key != Qt::Key_O) {
            return false;
        }
        OpenButtonClick();
        return true;
    }
    switch (key) {
    case Qt::Key_Space:
        state_.PlayState == 1 ? PauseButtonClick() : PlayButtonClick();
        return true;
    case Qt::Key_Left:
        shift ? spSkinButton1Click() : FrameStepLeft();
        return true;
    case Qt::Key_Right:
        shift ? spSkinButton4Click() : FrameStepRight();
        return true;
    case Qt::Key_I:
        trimleftbuttonClick();
        return true;
    case Qt::Key_O:
        trimrightbuttonClick();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        StartConvertButtonClick();
        return true;
    default:
        return false;
    }
}

void TForm1::FrameStepLeft()
{
    LogEvent(QStringLiteral(" ---> 1 frame left pressed."));
    PlayerFrameStep(-1);
}

void TForm1::FrameStepRight()
{
    LogEvent(QStringLiteral(" ---> 1 frame right pressed."));
    PlayerFrameStep(1);
}

void TForm1::PlayerFrameStep(int direction)
{
    // The player pauses on the frame next to the one shown.
    RunPlayerStep([this, direction] { MediaPlayer1_->Frame_Step(direction); });
}

} // namespace animclip
