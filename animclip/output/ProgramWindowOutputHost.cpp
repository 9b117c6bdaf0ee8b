/*
 * Implements OutputHost by forwarding to the main window. Log, error and closing calls pass
 * straight through, and dialogs go through the window's dialogs seam. The processing window is
 * reached through ProcForm(), which every method that uses it tests for null first. The only state
 * kept between calls is the processing label's own text: the first ShowProcessingStep saves it and
 * the next ShowProcessingWindow puts it back, so a step shown during one assembly does not carry
 * over into the next.
 */
#include "animclip/output/ProgramWindowOutputHost.h"

#include "shell/Desktop.h"
#include "shell/Dialogs.h"
#include "shell/FileDialog.h"
#include "shell/ProgramWindow.h"
#include "shell/StandardFolders.h"
#include "shell/TProcForm.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLabel>
#include <QProgressBar>
#include <QUrl>
#include <QWindow>

#include <utility>

namespace animclip {
namespace {

// How long the wait for the processing window lets messages through at
// most: a platform that never reports the window exposed must not hang the
// end of a recording.
constexpr int kShowWait_ms = 2000;

// True only once the form is visible and has a native window that is exposed; a null window handle
// counts as not on screen.
bool OnScreen(const QWidget& form)
{
    const QWindow* handle = form.windowHandle();
    return form.isVisible() && handle && handle->isExposed();
}

} // namespace

ProgramWindowOutputHost::ProgramWindowOutputHost(shell::ProgramWindow& window, std::function<void()> disableTimer1)
    : window_(window), disableTimer1_(std::move(disableTimer1))
{
}

void ProgramWindowOutputHost::LogEvent(const QString& message)
{
    window_.LogEvent(message);
}

void ProgramWindowOutputHost::LogRaw(const QString& text)
{
    window_.LogRaw(text);
}

void ProgramWindowOutputHost::ReportError(const QString& message, const QString& code)
{
    window_.ReportError(message, code);
}

bool ProgramWindowOutputHost::Closing() const
{
    return window_.Closing();
}

void ProgramWindowOutputHost::ShowProcessingWindow()
{
    shell::TProcForm* form = window_.ProcForm();
    if (!form) {
        return;
    }
    // Each assembly starts with the window's own words.
    if (procLabelText_) {
        if (auto* label = form->findChild<QLabel*>(QStringLiteral("ProcLabel"))) {
            label->setText(*procLabelText_);
        }
        // Clearing the saved text lets the next step save the restored label text rather than keep
        // an older one.
        procLabelText_.reset();
    }
    // The form's top-left is the frame centre minus the form's own centre. For example, a frame
    // centred at (500,400) and a 200x100 form, whose rect centre is (99,49), give (401,351).
    form->move(window_.frameGeometry().center() - form->rect().center());
    form->show();
    const QDeadlineTimer deadline(kShowWait_ms);
    // Lets messages through in slices of at most 10 ms until the form is exposed or kShowWait_ms
    // has passed; the form is raised and painted either way, even after the deadline ran out.
    while (!OnScreen(*form) && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    form->raise();
    form->repaint();
}

void ProgramWindowOutputHost::RefreshProcessingWindow()
{
    if (shell::TProcForm* form = window_.ProcForm()) {
        form->repaint();
    }
}

void ProgramWindowOutputHost::SetGauge(int percent)
{
    if (shell::TProcForm* form = window_.ProcForm()) {
        form->Gauge()->setValue(percent);
        // repaint() paints at once, whereas update() would only schedule a paint for the next time
        // messages are let through.
        form->Gauge()->repaint();
    }
}

void ProgramWindowOutputHost::ShowProcessingStep(const QString& text)
{
    shell::TProcForm* form = window_.ProcForm();
    auto* label = form ? form->findChild<QLabel*>(QStringLiteral("ProcLabel")) : nullptr;
    if (!label) {
        return;
    }
    // Saved only on the first step after ShowProcessingWindow, so a second step does not save the
    // first step's text as the original.
    if (!procLabelText_) {
        procLabelText_ = label->text();
    }
    label->setText(text);
    label->repaint();
}

void ProgramWindowOutputHost::CloseProcessingWindow()
{
    shell::TProcForm* form = window_.ProcForm();
    if (form && form->isVisible()) {
        form->close();
    }
}

void ProgramWindowOutputHost::ShowWarning(const QString& text)
{
    window_.DialogsSeam().ShowMessage(&window_, QStringLiteral("Warning"), text, shell::MessageKind::Warning);
}

void ProgramWindowOutputHost::ShowMessage(const QString& text)
{
    window_.DialogsSeam().ShowMessage(&window_, window_.windowTitle(), text, shell::MessageKind::Information);
}

std::optional<QString> ProgramWindowOutputHost::AskSaveFileName()
{
    shell::FileDialog& dialog = window_.dlgSave();
    dialog.mode = shell::FileDialog::Mode::Save;
    dialog.Title = QStringLiteral("Save Avatar");
    dialog.Filter = QStringLiteral("GIF files|*.gif");
    // Clearing the name and file list makes the dialog open empty instead of showing the previous
    // save's name.
    dialog.FileName.clear();
    dialog.Files.clear();
    // A false result from Execute means the user cancelled; otherwise the chosen name is read back
    // from the dialog object.
    if (!window_.DialogsSeam().Execute(dialog, &window_)) {
        return std::nullopt;
    }
    return dialog.FileName;
}

void ProgramWindowOutputHost::DisableFrameTimer()
{
    // A host built without a timer callback does nothing here.
    if (disableTimer1_) {
        disableTimer1_();
    }
}

QString ProgramWindowOutputHost::ApplicationDataFolder()
{
    return window_.GetSpecialPath(shell::folder_id::AppData);
}

void ProgramWindowOutputHost::OpenDocument(const QString& path)
{
    // The local path is turned into a file URL so the desktop opens it with its associated
    // program.
    window_.DesktopSeam().OpenUrl(QUrl::fromLocalFile(path));
}

} // namespace animclip
