#pragma once

#include "shell/ProgramContext.h"
#include "shell/TerminationSignal.h"

#include <QApplication>

namespace shell {

class ProgramWindow;

// Application names (organisation "Tavrelin", title "Vantorel") and the look.
void PrepareApplication(QApplication& app);

// The windows that follow the main window, in this order: TProcForm,
// TAboutForm, TErrorForm, TLogForm. They belong to the main window and live
// until it goes.
void CreateForms(ProgramWindow& form1);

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
int RunProgram(int& argc, char* argv[])
{
    QApplication app(argc, argv);
    PrepareApplication(app);
    return RunMainWindow<MainWindow>(ProgramContext::Real(QApplication::arguments()));
}

} // namespace shell
