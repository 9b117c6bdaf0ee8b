#pragma once

#include "ShellTestSupport.h"

#include "shell/ProgramWindow.h"

#include <QString>
#include <QStringList>

// What a program's main window shows as it starts, and the line its close
// writes.
struct ProgramFrameFacts {
    QString caption;
    QString status;
    bool statusShown = false;
    QString closeLine;
    QStringList menuTitles;
};

// Creates the forms of `window` as the program start does and shows it;
// checks the shell's frame (caption bar, menus, client area, getting-started
// picture) and the status label against `facts`; closes it through the close
// box and checks the close line and the stored settings. Reports through
// QTest; the caller's test ends failed when a check fails.
void VerifyStartAndClose(shell::ProgramWindow& window, ShellHarness& harness, const ProgramFrameFacts& facts);
