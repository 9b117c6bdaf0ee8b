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

// A program's entry: the application, the main window first (its creation
// steps run in its constructor), then the other windows, then the event loop
// until the main window closes (also on SIGTERM or SIGINT).
template <class MainWindow>
int RunProgram(int& argc, char* argv[])
{
    QApplication app(argc, argv);
    PrepareApplication(app);
    MainWindow form1(ProgramContext::Real(QApplication::arguments()));
    CreateForms(form1);
    form1.EndProgramOnClose();
    // Asked to end by the system, the program closes as its Exit does.
    const TerminationSignal termination(form1);
    form1.show();
    return QApplication::exec();
}

} // namespace shell
