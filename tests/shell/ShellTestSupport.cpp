/*
 * Gives each test its own user profile plus the helpers that drive a window under test.
 * TemporaryHome points HOME, the XDG folders and user-scope native settings into one temporary
 * folder and makes the program folder there. InstallData and BlockFolder then shape that profile
 * before a window starts. ShellHarness::Context hands a window that program folder, the dialog and
 * desktop doubles, a fixed clock and the C locale, so prefixed log lines start with kTimePrefix,
 * which NewLogLines strips. StoredValue and StoreValue open the settings store that the redirected
 * path points at.
 */
#include "ShellTestSupport.h"

#include "shell/EventsLog.h"
#include "shell/ProgramStyle.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTest>

namespace {

const char* const kEnvironment[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};

} // namespace

TemporaryHome::TemporaryHome()
{
    // On failure the macro records the failure and returns, so none of the environment below is
    // changed.
    QVERIFY2(dir_.isValid(), "no temporary folder");
    const QString home = dir_.path();
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
    qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
    // Moves user-scope native settings under the temporary folder, which is where SettingsFile()
    // looks.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home + QStringLiteral("/config"));
    QDir().mkpath(ProgramFolder());
}

TemporaryHome::~TemporaryHome()
{
    // Clears the four variables that the constructor set; the QTemporaryDir member then removes
    // the folder when it is destroyed.
    for (const char* name : kEnvironment) {
        qunsetenv(name);
    }
}

QString TemporaryHome::Path(const QString& relative) const
{
    // An empty relative path gives the root itself; Path("bin") gives "<root>/bin".
    return relative.isEmpty() ? dir_.path() : dir_.path() + u'/' + relative;
}

void TemporaryHome::InstallData(shell::Program program) const
{
    const QString name = QLatin1String(shell::StyleOf(program).dataFolderName);
    const QDir source(QStringLiteral(VANTOREL_SOURCE_DATA_DIR) + u'/' + name);
    const QString target = ProgramFolder() + u'/' + name;
    QDir().mkpath(target);
    const QStringList files = source.entryList(QDir::Files);
    // An empty source folder fails the test here and returns before any copy.
    QVERIFY(!files.isEmpty());
    for (const QString& file : files) {
        QVERIFY(QFile::copy(source.filePath(file), target + u'/' + file));
    }
}

void TemporaryHome::BlockFolder(const QString& relative) const
{
    // Makes the parent folder first so the blocking file can be created; opening it write-only
    // creates it empty.
    QDir().mkpath(QFileInfo(Path(relative)).path());
    QFile blocker(Path(relative));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
}

QVariant StoredValue(const QString& name)
{
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavrelin"),
                             QStringLiteral("Vantorel"));
    // Returns an invalid QVariant when the key is absent, which the window tests use to tell
    // whether the close steps stored settings.
    return settings.value(name);
}

void StoreValue(const QString& name, const QVariant& value)
{
    QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Tavrelin"),
                       QStringLiteral("Vantorel"));
    // The write reaches the store when the local QSettings is destroyed at the end of this
    // function.
    settings.setValue(name, value);
}

shell::ProgramContext ShellHarness::Context(const QString& firstArgument)
{
    shell::ProgramContext context;
    context.firstArgument = firstArgument;
    context.programFolder = home.ProgramFolder();
    context.dialogs = &dialogs;
    context.desktop = &desktop;
    // A fixed clock, so every prefixed log line starts with kTimePrefix.
    context.clock = [] { return QTime(14, 5, 9); };
    context.locale = QLocale::c();
    return context;
}

QStringList NewLogLines(const shell::EventsLog& log, qsizetype& seen)
{
    QStringList lines;
    const QStringList& all = log.Lines();
    // Starts at `seen`: with seen 2 and five lines it returns the last three and sets seen to 5.
    for (qsizetype i = seen; i < all.size(); ++i) {
        QString line = all[i];
        // Raw lines carry no prefix and are kept as they are.
        if (line.startsWith(kTimePrefix)) {
            line.remove(0, kTimePrefix.size());
        }
        lines << line;
    }
    seen = all.size();
    return lines;
}

void ClickButton(QWidget* window, const char* objectName)
{
    auto* button = window->findChild<QAbstractButton*>(QLatin1String(objectName));
    // A missing or hidden button fails the test and returns before the click.
    QVERIFY2(button, objectName);
    QVERIFY2(button->isVisible(), objectName);
    QTest::mouseClick(button, Qt::LeftButton);
}

void TriggerAction(QWidget* window, const char* objectName)
{
    auto* action = window->findChild<QAction*>(QLatin1String(objectName));
    // A missing action fails the test and returns before the trigger.
    QVERIFY2(action, objectName);
    action->trigger();
}
