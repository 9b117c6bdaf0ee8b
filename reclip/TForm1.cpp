#include "reclip/TForm1.h"

#include "cropeditor/CropEditor.h"
#include "cropeditor/CropEditorVariant.h"
#include "media/ffplayer/TFFPlayer.h"
#include "reclip/OpenDialogFilter.h"
#include "reclip/QueueHost.h"
#include "shell/Dialogs.h"
#include "shell/StandardFolders.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTimer>

namespace reclip {
namespace {

constexpr QSize kClientSize(639, 429);

} // namespace

TForm1::TForm1(const shell::ProgramContext& context)
    : ProgramWindow(shell::Program::Reclip, context, kClientSize)
{
    BuildControls();
    BuildMenus();
    cropEditor_ =
        std::make_unique<cropeditor::CropEditor>(cropeditor::ReclipCropEditor(), *this, *VideoViewPanel_, cropFields_);
    ConnectHandlers();
    setAcceptDrops(true);
    dlgOpen().Title = QStringLiteral("Open Video File");
    IdleTitle_ = windowTitle();

    FormCreate();
}

TForm1::~TForm1()
{
    // The picture path reads the live cells until the player has stopped.
    FFPlayer_->Stop(true);
    if (LiveCellsRegistered_) {
        for (std::atomic<std::int32_t>* cell : {&FBrightness_, &FContrast_, &FSaturation_, &FHue_}) {
            FFPlayer_->UnregisterLiveCell(cell);
        }
    }
}

// --- creation, show and close -----------------------------------------------

void TForm1::CreateProgramObjects() {}

void TForm1::LoadProgramData()
{
    ReadProfiles();
}

void TForm1::ProgramShow()
{
    ScreenShotsFolder_ = ScreenShotsFolder();
    if (ScreenShotsFolder_.isEmpty()) {
        // Without the ScreenShots folder snapshots go to the documents
        // folder, never to the root of the drive.
        ScreenShotsFolder_ = GetSpecialPath(shell::folder_id::Documents);
    }
    SnapshotCounter_ = 1;
    dlgOpen().Filter = OpenDialogFilter();
    dlgOpen().FilterIndex = 1;
    FillProfileList();
    PlaceTrimHandles();
    QTimer::singleShot(0, this, &TForm1::WarnAboutProfileFile);
    // The playback keys work from the start.
    VideoViewPanel_->setFocus();
}

void TForm1::ProgramClose()
{
    // A running job is stopped as Stop does, so its file is closed whole
    // before the settings are written.
    StopPlayback();
    StopConversionJob();
    // A queue item being converted waits again for the next run.
    queue_->Suspend();
}

// --- crop editor host -------------------------------------------------------

void TForm1::LogEvent(const QString& message)
{
    ProgramWindow::LogEvent(message);
}

void TForm1::ReportError(const QString& message, const QString& code)
{
    ProgramWindow::ReportError(message, code);
}

bool TForm1::VideoIsOpen() const
{
    return !FFPlayer_->FileName().isEmpty();
}

bool TForm1::PlayerStopped() const
{
    return FFPlayer_->PlayState() == media::psStop;
}

std::optional<QSize> TForm1::CurrentFrameSize() const
{
    const QImage frame = FFPlayer_->CurrentFrame();
    if (frame.isNull()) {
        return std::nullopt;
    }
    return frame.size();
}

// --- a file dropped onto the window -----------------------------------------

void TForm1::OpenDroppedFile(const QString& path)
{
    LogEvent(QStringLiteral("-> File is dropped on the window."));
    OpenVideoFile(path);
}

void TForm1::OpenFileFromCommandLine(const QString& path)
{
    LogEvent(QStringLiteral("-> File is opened from the command line: ") + path);
    OpenVideoFile(path);
}

// --- keys -------------------------------------------------------------------

void TForm1::keyPressEvent(QKeyEvent* event)
{
    // Keys a focused field or list did not take. A list leaves the arrows
    // it has no use for; while a field or a list has the keyboard none of
    // them is a command.
    QWidget* focused = focusWidget();
    if (qobject_cast<QLineEdit*>(focused) || qobject_cast<QAbstractSpinBox*>(focused) ||
        qobject_cast<QComboBox*>(focused)) {
        ProgramWindow::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
    case Qt::Key_Space:
        if (FFPlayer_->PlayState() == media::psPlay || FFPlayer_->PlayState() == media::psResume) {
            PauseButtonClick();
        } else {
            PlayButtonClick();
        }
        break;
    case Qt::Key_Left:
        event->modifiers() & Qt::ShiftModifier ? StepBackSecondClick() : StepBackClick();
        break;
    case Qt::Key_Right:
        event->modifiers() & Qt::ShiftModifier ? StepForwardSecondClick() : StepForwardClick();
        break;
    case Qt::Key_Home:
        GoToTrimStartClick();
        break;
    case Qt::Key_End:
        GoToTrimEndClick();
        break;
    case Qt::Key_I:
        trimleftbuttonClick();
        break;
    case Qt::Key_O:
        trimrightbuttonClick();
        break;
    default:
        ProgramWindow::keyPressEvent(event);
        return;
    }
    event->accept();
}

// --- events of the trim handles and the time fields -------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    const bool mouse = event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                       event->type() == QEvent::MouseButtonRelease;
    if (mouse && (watched == imgTrimLeft_ || watched == imgTrimRight_) &&
        FilterTrimHandleMouse(watched == imgTrimLeft_, *static_cast<QMouseEvent*>(event))) {
        return true;
    }
    if (event->type() == QEvent::KeyPress && (watched == TimeStart_ || watched == TimeEnd_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            constexpr QChar kEnter(13);
            watched == TimeStart_ ? TimeStartKeyPress(kEnter) : TimeEndKeyPress(kEnter);
            return true;
        }
    }
    return ProgramWindow::eventFilter(watched, event);
}

bool TForm1::FilterTrimHandleMouse(bool left, const QMouseEvent& event)
{
    const int x = event.position().toPoint().x();
    switch (event.type()) {
    case QEvent::MouseButtonPress:
        if (event.button() != Qt::LeftButton) {
            return false;
        }
        left ? imgTrimLeftMouseDown(x) : imgTrimRightMouseDown(x);
        return true;
    case QEvent::MouseMove:
        left ? imgTrimLeftMouseMove(x) : imgTrimRightMouseMove(x);
        return true;
    case QEvent::MouseButtonRelease:
        if (event.button() != Qt::LeftButton) {
            return false;
        }
        left ? imgTrimLeftMouseUp() : imgTrimRightMouseUp();
        return true;
    default:
        return false;
    }
}

// --- small helpers shared by the handlers -----------------------------------

void TForm1::RefuseOpen(const QString& message, const QString& code)
{
    LogEvent(QStringLiteral("-> !!! ERROR: ") + message + QStringLiteral(" CODELINEMARK: ") + code);
    ShowWarning(message);
}

void TForm1::ShowWarning(const QString& text)
{
    DialogsSeam().ShowMessage(this, QStringLiteral("Warning"), text, shell::MessageKind::Warning);
}

void TForm1::SetStatus(const QString& text, const QColor& colour)
{
    // A style sheet of the label's own: the look's style sheet gives every
    // text its colour, which a palette would not override. A sheet of the
    // widget's own also takes the place of the look's font for it, so the
    // narrow face the frame needs is named again.
    LabelStatus_->setStyleSheet(QStringLiteral("#LabelStatus { color: %1; font-family: \"DejaVu Sans Condensed\", "
                                               "\"Arial Narrow\", \"Arial\", sans-serif; font-size: 7pt; }")
                                    .arg(colour.name()));
    LabelStatus_->setText(text);
}

bool TForm1::FileChosen() const
{
    return !dlgOpen().FileName.isEmpty();
}

bool TForm1::ChosenFileExists() const
{
    return FileChosen() && QFileInfo(dlgOpen().FileName).isFile();
}

void TForm1::SeekPlayer(qint64 time_us, bool waitForSeekEnd)
{
    FFPlayer_->Seek(time_us, 0, waitForSeekEnd);
}

} // namespace reclip
