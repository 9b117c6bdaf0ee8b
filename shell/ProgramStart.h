#pragma once

#include "shell/ProgramContext.h"
#include "shell/TerminationSignal.h"

#include <QApplication>
#include <QTimer>

#include <optional>

namespace shell {

class ProgramWindow;

// Application names (organisation "Tavrelin", title "Vantorel") and the look.
void PrepareApplication(QApplication& app);

// The windows that follow the main window, in this order: TProcForm,
// TAboutForm, TErrorForm, TLogForm. They belong to the main window and live
// until it goes.
void CreateForms(ProgramWindow& form1);

// "--help" or "--version" as the only argument: the text is printed on
// standard output and the program ends with the returned status before any
// window or display is needed. `version` is the project's version.
std::optional<int> AnswerInformationRequest(int argc, char* argv[], const char* version);

// Hands a file named with "--open" to the window once its event loop runs,
// so the file opens as if chosen right after the window appeared.
void OpenFileGivenAtStart(ProgramWindow& form1, const QString& path);

// The main window first (its creation steps run in its constructor), then
// the other windows, then the event loop until the main window closes (also
// on SIGTERM or SIGINT). `shown` runs once the window is shown.
template <class MainWindow, class Shown = void (*)(MainWindow&)>
int RunMainWindow(const ProgramContext& context, Shown shown = [](MainWindow&) {})
{
    MainWindow form1(context);
    CreateForms(form1);
    form1.EndProgramOnClose();
    // Asked to end by the system, the program closes as its Exit does.
    const TerminationSignal termination(form1);
    form1.show();
    shown(form1);
    return QApplication::exec();
}

// A program's entry: the application, then its main window on the real
// dialogs and desktop.
template <class MainWindow>
int RunProgram(int& argc, char* argv[], const char* version)
{
    if (const std::optional<int> answered = AnswerInformationRequest(argc, argv, version)) {
        return *answered;
    }
    QApplication app(argc, argv);
    PrepareApplication(app);
    const ProgramContext context = ProgramContext::Real(QApplication::arguments());
    return RunMainWindow<MainWindow>(context, [&context](MainWindow& form1) {
        OpenFileGivenAtStart(form1, context.openFile);
    });
}

} // namespace shell
