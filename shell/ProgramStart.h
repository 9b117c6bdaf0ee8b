#pragma once

#include "shell/ProgramContext.h"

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

// A program's entry: the application, the main window first (its creation
// steps run in its constructor), then the other windows, then the event loop
// until the main window closes.
template <class MainWindow>
int RunProgram(int& argc, char* argv[], const char* version)
{
    if (const std::optional<int> answered = AnswerInformationRequest(argc, argv, version)) {
        return *answered;
    }
    QApplication app(argc, argv);
    PrepareApplication(app);
    const ProgramContext context = ProgramContext::Real(QApplication::arguments());
    MainWindow form1(context);
    CreateForms(form1);
    form1.show();
    OpenFileGivenAtStart(form1, context.openFile);
    return QApplication::exec();
}

} // namespace shell
