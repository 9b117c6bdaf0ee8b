/*
 * Builds and wires the main window. Controls and menus come first, then the crop editor over the
 * player and crop fields they create, then the output host and the handler connections, before
 * FormCreate and the start of Timer3. The window also serves the crop editor as host by passing
 * log, error, open-state and play calls on. It sends dropped and command-line files into the
 * common open path and turns Enter in the two time edits into their key-press handlers. It also
 * holds small helpers the handler files share: seeking, the Play/Pause swap, warnings, status text
 * and the error-reporting wrapper for handlers.
 */
#include "animclip/TForm1.h"

#include "animclip/output/GifSizeEstimator.h"

#include "animclip/OpenDialogFilter.h"
#include "animclip/output/ProgramWindowOutputHost.h"
#include "cropeditor/CropEditor.h"
#include "cropeditor/CropEditorVariant.h"
#include "gifencoder/TGIFDocument.h"
#include "media/vfplayer/TVFMediaPlayer.h"
#include "shell/Dialogs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace animclip {
namespace {

constexpr QSize kClientSize(639, 429);

} // namespace

TForm1::TForm1(const shell::ProgramContext& context)
    : ProgramWindow(shell::Program::Animclip, context, kClientSize)
{
    // The crop editor below dereferences MediaPlayer1_ and binds to cropFields_, so the controls
    // must be built first.
    BuildControls();
    BuildMenus();
    cropEditor_ = std::make_unique<cropeditor::CropEditor>(cropeditor::AnimclipCropEditor(), *this, *MediaPlayer1_,
                                                           cropFields_);
    // The output host's callback stops Timer1_, so output code can halt the recording tick without
    // reaching the window's controls.
    OutputHost_ = std::make_unique<ProgramWindowOutputHost>(*this, [this] { Timer1_->stop(); });
    ConnectHandlers();
    setAcceptDrops(true);
    dlgSave().mode = shell::FileDialog::Mode::Save;
    dlgSave().Title = QStringLiteral("Save Avatar");
    dlgSave().Filter = QStringLiteral("GIF files|*.gif");

    // FormCreate runs with everything built, and Timer3_ starts last, so its first tick finds the
    // window complete.
    FormCreate();
    Timer3_->start();
}

TForm1::~TForm1() = default;

// --- window show and close --------------------------------------------------

void TForm1::ProgramShow()
{
    dlgOpen().Title = QStringLiteral("Open file");
    dlgOpen().Filter = OpenDialogFilter();
    dlgOpen().FilterIndex = 1;
}

void TForm1::ProgramClose()
{
    // A recording under way is dropped without assembly; the window's life,
    // and with it the tick's, ends here.
    Timer1_->stop();
    Timer3_->stop();
    MediaPlayer1_->Stop();
    MediaPlayer1_->Close();
    // Reset before the frames and the document are released, ending the estimate's own thread with
    // the window.
    Estimator_.reset();
    RecordedBitmaps_.clear();
    if (FImage_) {
        FImage_->Images().Clear();
        FImage_->Clear();
        FImage_.reset();
    }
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
    // A video counts as open whenever the player holds a file name or URL.
    return !MediaPlayer1_->FilenameOrURL.isEmpty();
}

void TForm1::Play()
{
    MediaPlayer1_->Play();
}

// --- a file dropped onto the window -----------------------------------------

void TForm1::OpenDroppedFile(const QString& path)
{
    LogEvent(QStringLiteral(" ---> File is dropped on the window."));
    OpenVideoFile(path);
}

void TForm1::OpenFileFromCommandLine(const QString& path)
{
    LogEvent(QStringLiteral(" ---> File is opened from the command line: ") + path);
    OpenVideoFile(path);
}

// --- Enter in the time edits ------------------------------------------------

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses in the two time edits are taken here; every other event goes on to the
    // shell's filter.
    if (event->type() == QEvent::KeyPress && (watched == TimeStart_ || watched == TimeEnd_)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter becomes character 13, the value both key-press handlers test for. Returning
            // true keeps the edit from handling the key itself.
            constexpr QChar kEnter(13);
            if (watched == TimeStart_) {
                TimeStartKeyPress(kEnter);
            } else {
                TimeEndKeyPress(kEnter);
            }
            return true;
        }
    }
    return ProgramWindow::eventFilter(watched, event);
}

// --- small helpers shared by the handlers -----------------------------------

void TForm1::SeekPlayer(int time_ms)
{
    // The signal goes out before the player moves, so every seek is announced with its target even
    // if the move then throws.
    emit SeekRequested(time_ms);
    MediaPlayer1_->Position_Set_Time(time_ms);
}

void TForm1::ShowPlayButton(bool playShown)
{
    // Exactly one of Play and Pause is visible after each call.
    PlayButton_->setVisible(playShown);
    PauseButton_->setVisible(!playShown);
}

void TForm1::ShowWarning(const QString& text)
{
    DialogsSeam().ShowMessage(this, QStringLiteral("Warning"), text, shell::MessageKind::Warning);
}

void TForm1::RefuseWithWarning(const QString& text)
{
    // Only the first line of a multi-line refusal is logged: "A\nB" logs " ---> A", while the
    // warning shows both lines.
    LogEvent(QStringLiteral(" ---> ") + text.section(u'\n', 0, 0));
    ShowWarning(text);
}

void TForm1::SetStatus(const QString& text, const QColor& colour)
{
    // A style sheet of the label's own: the look's style sheet gives every
    // text its colour, which a palette would not override.
    LabelStatus_->setStyleSheet(QStringLiteral("color: %1;").arg(colour.name()));
    LabelStatus_->setText(text);
}

std::function<void()> TForm1::Guarded(void (TForm1::*handler)())
{
    // Both lambdas capture this, so the returned function must not run after the window is
    // destroyed.
    return [this, handler] { WithDefaultReport([this, handler] { (this->*handler)(); }); };
}

void TForm1::WithDefaultReport(const std::function<void()>& work)
{
    try {
        // Only std::exception and its subclasses are caught here. The message box shows the
        // exception text, decoded from the local 8-bit encoding, under the window's title.
        work();
    } catch (const std::exception& failure) {
        DialogsSeam().ShowMessage(this, windowTitle(), QString::fromLocal8Bit(failure.what()),
                                  shell::MessageKind::Error);
    }
}

} // namespace animclip
