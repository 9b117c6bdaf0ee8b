#pragma once

#include "shell/EventsLog.h"

#include <QLocale>
#include <QString>
#include <QStringList>

namespace shell {

class Desktop;
class Dialogs;

// What a program window takes from its surroundings: the first
// command-line argument, a file to open at start, the folder of the program
// file, the dialogs and desktop it works through, and the clock and locale of
// its log. Real() gives a running program's; tests build their own.
struct ProgramContext {
    QString firstArgument;
    QString openFile;       // given as "--open FILE"; empty: none
    QString programFolder;
    Dialogs* dialogs = nullptr; // not owned
    Desktop* desktop = nullptr; // not owned
    EventsLog::Clock clock = EventsLog::SystemClock();
    QLocale locale = QLocale::system();
    // Where the log's lines are copied as they come (standard error when
    // VANTOREL_LOG_TO_STDERR is set); empty: nowhere.
    EventsLog::LineCopy logCopy;

    // `arguments` as QCoreApplication::arguments() gives them (program first).
    // "--open FILE" names the file to open; the first of the other arguments
    // is the first argument.
    static ProgramContext Real(const QStringList& arguments);
};

} // namespace shell
