#pragma once

// The application shell shared by animclip and reclip.
//
// How a program window uses it
// ----------------------------
// Each program's main window TForm1 derives from shell::ProgramWindow, which
// is the frameless main window with its own caption bar (caption, "Support   ",
// minimise, close), the menu bar with the shell's menus, and an empty client
// area of the program's size for the program's controls. The base owns the
// events log, the error path, the settings, the folders, the shell's menu
// commands and the close sequence; the program adds its controls and hooks:
//
//   class TForm1 : public shell::ProgramWindow {
//   public:
//       explicit TForm1(const shell::ProgramContext& context)
//           : ProgramWindow(shell::Program::Reclip, context, QSize(639, 429))
//       {
//           // controls into ClientArea(), menus with AddMenu()/AddFileMenuAction()
//           FormCreate(); // last: the creation steps, with the hooks below
//       }
//   protected:
//       void CreateProgramObjects() override; // right after the command line
//       void LoadProgramData() override;      // after the getting-started picture
//       void ProgramShow() override;          // first show, after the shell's folders
//       void ProgramClose() override;         // the program's share of the close
//   };
//
//   int main(int argc, char* argv[]) { return shell::RunProgram<TForm1>(argc, argv); }
//
// RunProgram (ProgramStart.h) creates TForm1 first, then TProcForm,
// TAboutForm, TErrorForm and TLogForm, shows TForm1 and runs the event loop.
//
// Handlers log with LogEvent/LogRaw and send every caught failure to
// ReportError(clm::CLM_..., values...) (CodeLineMarks.h), then end. When the
// user confirms the error dialog the window closes at once through the close
// sequence (FormCloseQuery), which writes the settings. Modal windows, file
// dialogs and message boxes go through Dialogs(), web pages, documents and
// programs through Desktop(), so tests can answer and record them.

#include "shell/CodeLineMarks.h"
#include "shell/EventsLog.h"
#include "shell/FileDialog.h"
#include "shell/Program.h"
#include "shell/ProgramContext.h"
#include "shell/ProgramStyle.h"
#include "shell/Settings.h"

#include <QSize>
#include <QStringList>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;

namespace shell {

class CaptionBar;
class Desktop;
class Dialogs;
class TAboutForm;
class TErrorForm;
class TLogForm;
class TProcForm;

class ProgramWindow : public QWidget {
    Q_OBJECT
public:
    ProgramWindow(Program program, const ProgramContext& context, QSize clientSize);
    ~ProgramWindow() override;

    Program ProgramKind() const { return style_.program; }
    const ProgramStyle& Style() const { return style_; }

    // Events log.
    void LogEvent(const QString& message);
    void LogRaw(const QString& text);
    const EventsLog& Log() const { return log_; }

    // The single error path: the error line into the log, the error dialog
    // with the message, and the close of this window when the user confirms.
    // A report made before the error dialog exists (during this window's
    // creation) is shown in a plain message box once the event loop runs; a
    // report made while the error dialog is open, or after the close
    // sequence, is only logged, since the program is ending anyway.
    void ReportError(const QString& message, const QString& code);
    template <class... Values>
    void ReportError(const clm::Mark& mark, const Values&... values)
    {
        ReportError(clm::MessageOf(mark, values...), clm::CodeOf(mark));
    }

    // The windows created after this one.
    void AttachForms(TProcForm* procForm, TAboutForm* aboutForm, TErrorForm* errorForm, TLogForm* logForm);
    TProcForm* ProcForm() const { return procForm_; }
    TAboutForm* AboutForm() const { return aboutForm_; }
    TErrorForm* ErrorForm() const { return errorForm_; }
    TLogForm* LogForm() const { return logForm_; }

    // A file named with "--open" on the command line, once the window shows;
    // each program opens it as its Open Video does.
    virtual void OpenFileFromCommandLine(const QString& path) { Q_UNUSED(path); }

    // Surroundings.
    Dialogs& DialogsSeam() const { return dialogs_; }
    Desktop& DesktopSeam() const { return desktop_; }
    const QString& FirstArgument() const { return context_.firstArgument; }
    const QString& ProgramFolder() const { return context_.programFolder; }
    QString DataFilePath(const QString& fileName) const;

    // Special folder by numeric id (folder_id), made if missing; empty text
    // when the system has none.
    QString GetSpecialPath(int folderId);
    const QString& ReportDataFolder() const { return ReportDataFolder_; }
    const QString& ScreenShotsFolder() const { return ScreenShotsFolder_; }

    // State the settings carry between runs.
    FileDialog& dlgOpen() { return dlgOpen_; }
    FileDialog& dlgSave() { return dlgSave_; }
    const FileDialog& dlgOpen() const { return dlgOpen_; }
    const FileDialog& dlgSave() const { return dlgSave_; }
    qint32 userid() const { return settings_.userid; }
    qint32 recentprofileind() const { return settings_.recentprofileind; }
    // animclip's GIF size limit in bytes, 0 for none; written at the close.
    qint32 GifSizeLimit() const { return settings_.GifSizeLimit; }
    void SetGifSizeLimit(qint32 limit_bytes) { settings_.GifSizeLimit = limit_bytes; }
    bool Closing() const { return Closing_; }

    // Time of day to a number, with the failure report of each.
    qint32 GetTimeInMilliseconds(const QTime& timeOfDay);
    qint64 GetTimeInMicroSeconds(const QTime& timeOfDay);

    // Frame parts for the program.
    QWidget* ClientArea() const { return clientArea_; }
    QFrame* GettingStartedPanel() const { return GettingStartedPanel_; }
    QLabel* GettingStartedImage() const { return GettingStartedImage_; }
    CaptionBar* Caption() const { return caption_; }
    QMenuBar* MainMenu() const { return menuBar_; }
    // A program menu, placed before "Converter".
    QMenu* AddMenu(const QString& title, const QString& objectName);
    // A program item of "File", placed before "Exit".
    void AddFileMenuAction(QAction* action);

    // The shell's commands.
    void Exit1Click();
    void switchconverterClick();
    void MenuClickEventsLog();
    void KestroveHelp1Click();
    void SupportCenter1Click();
    void ProductPage1Click();
    void About1Click();
    void SupportButtonClick();

    // The settings write of the close sequence.
    void RegDataWrite();
    // The close sequence; runs once per program run and never refuses.
    void FormCloseQuery();
    // The program's event loop ends once this window's close sequence has
    // run (set by the program's entry).
    void EndProgramOnClose() { endsProgram_ = true; }

protected:
    // The creation steps; the derived window's constructor calls it last.
    void FormCreate();

    virtual void CreateProgramObjects() {}
    virtual void LoadProgramData() {}
    virtual void ProgramShow() {}
    virtual void ProgramClose() {}
    // A single local file dropped on a window that accepts drops.
    virtual void OpenDroppedFile(const QString& path) { Q_UNUSED(path); }

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void BuildFrame(QSize clientSize);
    void BuildMenus();
    QAction* AddAction(QMenu* menu, const QString& caption, const QString& objectName);
    void LogLine(const char* line);
    void OpenWebPage(const char* address);

    void ApplyCommandLine();
    void SetDialogStartFolders();
    void MakeCreationFolders();
    void ReadSettingsStep();
    void LoadGettingStartedImage();
    void FormShow();
    void MakeShowFolders();
    void CenterOnScreen();
    void ShowPendingReports();

    const ProgramStyle& style_;
    ProgramContext context_;
    Dialogs& dialogs_;
    Desktop& desktop_;
    EventsLog log_;

    CaptionBar* caption_ = nullptr;
    QMenuBar* menuBar_ = nullptr;
    QWidget* clientArea_ = nullptr;
    QFrame* GettingStartedPanel_ = nullptr;
    QLabel* GettingStartedImage_ = nullptr;
    QMenu* File1_ = nullptr;
    QAction* Exit1_ = nullptr;
    QMenu* Converting1_ = nullptr;
    QAction* switchconverter_ = nullptr;

    TProcForm* procForm_ = nullptr;
    TAboutForm* aboutForm_ = nullptr;
    TErrorForm* errorForm_ = nullptr;
    TLogForm* logForm_ = nullptr;

    FileDialog dlgOpen_;
    FileDialog dlgSave_;
    SettingsValues settings_;
    QString ReportDataFolder_;
    QString ScreenShotsFolder_;
    bool Closing_ = false;
    bool shown_ = false;
    bool errorDialogOpen_ = false;
    // The close sequence has run to its end.
    bool closed_ = false;
    bool endsProgram_ = false;
    QStringList pendingReports_;
};

} // namespace shell
