/*
 * Start-up helpers shared by both programs. They set the application names and look, and answer
 * --version and --help before any window exists. They also defer a file given at start until the
 * event loop runs, and create the four secondary forms, parented to the main window, which then
 * receives them through AttachForms.
 */
#include "shell/ProgramStart.h"

#include "shell/Look.h"
#include "shell/ProgramWindow.h"
#include "shell/TAboutForm.h"
#include "shell/TErrorForm.h"
#include "shell/TLogForm.h"
#include "shell/TProcForm.h"

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace shell {

void PrepareApplication(QApplication& app)
{
    QApplication::setOrganizationName(QStringLiteral("Tavrelin"));
    QApplication::setApplicationName(QStringLiteral("Vantorel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantorel"));
    ApplyLook(app);
}

std::optional<int> AnswerInformationRequest(int argc, char* argv[], const char* version)
{
    // Only a lone option is answered; any other argument count, or an unknown lone argument,
    // returns no value so the program starts normally.
    if (argc != 2) {
        return std::nullopt;
    }
    const std::string name = std::filesystem::path(argv[0]).filename().string();
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("%s %s\n", name.c_str(), version);
        return 0;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
        std::printf("usage: %s [--open FILE] [PROGRAM]\n"
                    "  --open FILE  open FILE at start, as Open Video does\n"
                    "  PROGRAM      the other program's file in this folder, for \"Switch Converter\"\n"
                    "  --help       show this text\n"
                    "  --version    show the version\n",
                    name.c_str());
        return 0;
    }
    return std::nullopt;
}

void OpenFileGivenAtStart(ProgramWindow& form1, const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    // A zero-delay timer runs the open once the event loop starts, after the window is set up. The
    // lambda copies the path, and with form1 as the context object the call is dropped if the
    // window is destroyed first.
    QTimer::singleShot(0, &form1, [&form1, path] { form1.OpenFileFromCommandLine(path); });
}

void CreateForms(ProgramWindow& form1)
{
    auto* procForm = new TProcForm(&form1);
    auto* aboutForm = new TAboutForm(form1.DataFilePath(QStringLiteral("logo.bmp")), &form1);
    auto* errorForm = new TErrorForm(form1.Style().errorFormClientHeight, &form1);
    auto* logForm = new TLogForm(&form1);
    form1.AttachForms(procForm, aboutForm, errorForm, logForm);
}

} // namespace shell
