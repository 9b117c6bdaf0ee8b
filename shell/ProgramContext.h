#pragma once

#include "shell/EventsLog.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace shell {

class Desktop;
class Dialogs;

// What a program window takes from its surroundings: the first
// command-line argument, the folder of the program file, the dialogs and
// desktop it works through, and the clock and locale of its log. Real()
// gives a running program's; tests build their own.
struct ProgramContext {
    QString firstArgument;
    QString programFolder;
    Dialogs* dialogs = nullptr; // not owned
    Desktop* desktop = nullptr; // not owned
    EventsLog::Clock clock = EventsLog::SystemClock();
    QLocale locale = QLocale::system();

    // `arguments` as QCoreApplication::arguments() gives them (program first).
    static ProgramContext Real(const QStringList& arguments);
};

} // namespace shell
