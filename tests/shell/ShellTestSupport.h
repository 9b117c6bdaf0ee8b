#pragma once

#include "shell/Program.h"
#include "shell/ProgramContext.h"
#include "shell/testing/RecordingDesktop.h"
#include "shell/testing/ScriptedDialogs.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class QWidget;

namespace shell {
class EventsLog;
}

// A user profile of its own for each test: HOME, the XDG folders and the
// settings store point into a temporary folder, and a program folder there
// holds the data folders (or not, for the failure cases).
class TemporaryHome {
public:
    TemporaryHome();
    ~TemporaryHome();
    TemporaryHome(const TemporaryHome&) = delete;
    TemporaryHome& operator=(const TemporaryHome&) = delete;

    QString Path(const QString& relative = {}) const;
    QString Documents() const { return Path(QStringLiteral("Documents")); }
    QString Videos() const { return Path(QStringLiteral("Videos")); }
    QString Pictures() const { return Path(QStringLiteral("Pictures")); }
    QString ProgramFolder() const { return Path(QStringLiteral("bin")); }
    QString SettingsFile() const { return Path(QStringLiteral("config/Tavrelin/Vantorel.conf")); }

    // Copies the shipped data folder of `program` into ProgramFolder().
    void InstallData(shell::Program program) const;
    // Puts a plain file where the folder `relative` would go, so it cannot be made.
    void BlockFolder(const QString& relative) const;

private:
    QTemporaryDir dir_;
};

// Stored settings, read and written directly.
QVariant StoredValue(const QString& name);
void StoreValue(const QString& name, const QVariant& value);

// Everything a window under test needs: a temporary profile, the dialogs and
// desktop test doubles, a clock that always reads 14:05:09 and the C locale.
struct ShellHarness {
    TemporaryHome home;
    shell::testing::ScriptedDialogs dialogs;
    shell::testing::RecordingDesktop desktop;

    shell::ProgramContext Context(const QString& firstArgument = {});
};

inline const QString kTimePrefix = QStringLiteral("14:05:09");

// The log lines written since the last call (`seen` counts the lines already
// taken), without the time prefix.
QStringList NewLogLines(const shell::EventsLog& log, qsizetype& seen);

// Clicks the visible button named `objectName` inside `window` with the mouse.
void ClickButton(QWidget* window, const char* objectName);

// Triggers the menu command named `objectName` inside `window`.
void TriggerAction(QWidget* window, const char* objectName);
