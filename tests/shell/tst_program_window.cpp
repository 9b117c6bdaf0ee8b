// The shell's share of a main window, for both programs: creation order and
// steps, menus by the command line, the events log window, the error path,
// the close sequence, folders, web pages, About and switching programs.
#include "ShellTestSupport.h"

#include "shell/CaptionBar.h"
#include "shell/ProgramStart.h"
#include "shell/ProgramWindow.h"
#include "shell/StandardFolders.h"
#include "shell/TAboutForm.h"
#include "shell/TErrorForm.h"
#include "shell/TLogForm.h"
#include "shell/TProcForm.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <memory>

using shell::Program;
using shell::testing::ScriptedDialogs;

namespace {

// A program window with nothing of its own but a journal of when its hooks
// ran and what the shell had done by then.
class TestWindow : public shell::ProgramWindow {
public:
    // Passes a 320 by 200 size to the base and runs FormCreate from this constructor's body, where
    // virtual calls already reach the overrides below.
    TestWindow(Program program, const shell::ProgramContext& context)
        : ProgramWindow(program, context, QSize(320, 200))
    {
        FormCreate();
    }

    // Holds one entry per hook run, in order, so tests can see which steps ran and what the shell
    // had set up at each.
    QStringList journal;
    // When set, runs inside CreateProgramObjects after its journal entry.
    std::function<void()> onCreateProgramObjects;

protected:
    void CreateProgramObjects() override
    {
        // Records the caption of the Converting1 menu, the save dialog's start folder and whether
        // the error form exists yet; creationRunsInOrder expects Tools, an empty folder and no
        // form.
        journal << QStringLiteral("objects: menu %1, save folder '%2', error form %3")
                       .arg(findChild<QMenu*>(QStringLiteral("Converting1"))->title(), dlgSave().InitialDir,
                            ErrorForm() ? QStringLiteral("yes") : QStringLiteral("no"));
        if (onCreateProgramObjects) {
            onCreateProgramObjects();
        }
    }
    void LoadProgramData() override
    {
        // Records whether the getting-started picture loaded and whether the report folder is set.
        journal << QStringLiteral("data: picture %1, report folder %2")
                       .arg(GettingStartedImage()->pixmap().isNull() ? QStringLiteral("no") : QStringLiteral("yes"),
                            ReportDataFolder().isEmpty() ? QStringLiteral("no") : QStringLiteral("yes"));
    }
    void ProgramShow() override
    {
        // Records whether the screenshots folder is set when the program's show step runs.
        journal << QStringLiteral("show: screenshots %1").arg(ScreenShotsFolder().isEmpty() ? "no" : "yes");
    }
    void ProgramClose() override
    {
        // Records whether the window is closing, the last log line so far (empty on an empty log)
        // and whether userid is stored yet; the last item tells whether the settings are written
        // after this hook.
        journal << QStringLiteral("close: closing %1, last line '%2', userid stored %3")
                       .arg(Closing() ? QStringLiteral("yes") : QStringLiteral("no"), Log().Lines().value(Log().Lines().size() - 1),
                            StoredValue(QStringLiteral("userid")).isValid() ? QStringLiteral("yes")
                                                                            : QStringLiteral("no"));
    }
};

QString CloseLine(Program program)
{
    // The fixed prefix followed by each program's own close text; animclip's text begins with a
    // space, reclip's with the arrow.
    return kTimePrefix + (program == Program::Animclip ? QStringLiteral(" ---> Close the program.")
                                                        : QStringLiteral("-> Close program."));
}

QAction* Action(QWidget& window, const QString& name)
{
    // Returns null after a warning that names the action when the window has none.
    auto* action = window.findChild<QAction*>(name);
    if (!action) {
        qWarning("no action %s", qPrintable(name));
    }
    return action;
}

QStringList Captions(const QMenu& menu)
{
    QStringList captions;
    for (const QAction* action : menu.actions()) {
        // Separators appear as "-", so a whole menu compares as one list of strings.
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    }
    return captions;
}

QStringList DialogOrder(const QWidget& window)
{
    QStringList names;
    // children() keeps creation order, so the list shows the order the dialogs were made in; only
    // direct children are looked at.
    for (const QObject* child : window.children()) {
        if (qobject_cast<const QDialog*>(child)) {
            names << child->objectName();
        }
    }
    return names;
}

int CountOf(const QStringList& lines, const QString& line)
{
    // Counts exact matches of the whole line.
    return static_cast<int>(lines.count(line));
}

} // namespace

class ProgramWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void creationRunsInOrder_data();
    void creationRunsInOrder();
    void menusFollowTheFirstArgument_data();
    void menusFollowTheFirstArgument();
    void logWindowShowsTheLogAtEachOpening_data();
    void logWindowShowsTheLogAtEachOpening();
    void reportShowsTheMessageAndClosesOnOk_data();
    void reportShowsTheMessageAndClosesOnOk();
    void reportDuringAnOpenErrorDialogIsOnlyLogged();
    void reportAfterTheCloseIsOnlyLogged();
    void errorBoxGrowsWithItsMessage_data();
    void errorBoxGrowsWithItsMessage();
    void reportDuringCreationIsShownOnceTheLoopRuns_data();
    void reportDuringCreationIsShownOnceTheLoopRuns();
    void unreadableSettingsAreReported_data();
    void unreadableSettingsAreReported();
    void closeSequenceRunsOnce_data();
    void closeSequenceRunsOnce();
    void switchConverterClosesEvenWhenNothingStarts();
    void failedSettingsWriteIsReportedWhileClosing_data();
    void failedSettingsWriteIsReportedWhileClosing();
    void foldersAtCreationAndShow_data();
    void foldersAtCreationAndShow();
    void withoutDocumentsTheFolderStepsReport_data();
    void withoutDocumentsTheFolderStepsReport();
    void webPages_data();
    void webPages();
    void aboutDialog_data();
    void aboutDialog();
    void processingDialogLayout();
    void timeValuesReportTheirFailures();

private:
    // Installs the program's data unless withData is false, builds the window, then runs the
    // shell's form creation on it.
    std::unique_ptr<TestWindow> Start(Program program, const QString& firstArgument = {}, bool withData = true);

    // Made anew before each test and each data row and destroyed after it, so no profile, settings
    // or queued dialog answers carry over.
    std::unique_ptr<ShellHarness> harness_;
};

void ProgramWindowTest::initTestCase()
{
    // Closing a test window must not end the application while later tests still have to run.
    QApplication::setQuitOnLastWindowClosed(false);
}

void ProgramWindowTest::init()
{
    harness_ = std::make_unique<ShellHarness>();
}

void ProgramWindowTest::cleanup()
{
    // Destroys the temporary profile and clears its environment; each test's window lives in the
    // test function, so it is already gone by then.
    harness_.reset();
}

std::unique_ptr<TestWindow> ProgramWindowTest::Start(Program program, const QString& firstArgument, bool withData)
{
    if (withData) {
        // Without this step the data folder is missing, which the failure tests rely on.
        harness_->home.InstallData(program);
    }
    auto window = std::make_unique<TestWindow>(program, harness_->Context(firstArgument));
    // The dialogs are created after the window itself.
    shell::CreateForms(*window);
    return window;
}

static void AddPrograms()
{
    QTest::addColumn<Program>("program");
    // Most window tests run once for each program through these rows.
    QTest::newRow("animclip") << Program::Animclip;
    QTest::newRow("reclip") << Program::Reclip;
}

void ProgramWindowTest::creationRunsInOrder_data()
{
    AddPrograms();
}

void ProgramWindowTest::creationRunsInOrder()
{
    QFETCH(Program, program);
    auto window = Start(program);

    // The main window is created first: the program's own creation step runs
    // after the command line, before the start folders, with no error form yet.
    QCOMPARE(window->journal, (QStringList{
                                  QStringLiteral("objects: menu Tools, save folder '', error form no"),
                                  QStringLiteral("data: picture yes, report folder yes"),
                              }));
    // The four dialogs are direct children of the window and are made in this order.
    QCOMPARE(DialogOrder(*window),
             (QStringList{QStringLiteral("ProcForm"), QStringLiteral("AboutForm"), QStringLiteral("ErrorForm"),
                          QStringLiteral("LogForm")}));
    QVERIFY(window->ProcForm() && window->AboutForm() && window->ErrorForm() && window->LogForm());

    // reclip's log begins with one raw header line; animclip's begins empty.
    const QStringList expectedLog =
        program == Program::Reclip ? QStringList{QStringLiteral("FFLOGGER HISTORY:")} : QStringList{};
    QCOMPARE(window->Log().Lines(), expectedLog);
}

void ProgramWindowTest::menusFollowTheFirstArgument_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("argument");
    QTest::newRow("animclip alone") << Program::Animclip << QString();
    QTest::newRow("animclip naming reclip") << Program::Animclip << QStringLiteral("reclip");
    QTest::newRow("reclip alone") << Program::Reclip << QString();
    QTest::newRow("reclip naming animclip") << Program::Reclip << QStringLiteral("animclip");
}

void ProgramWindowTest::menusFollowTheFirstArgument()
{
    QFETCH(Program, program);
    QFETCH(QString, argument);
    auto window = Start(program, argument);
    // Any first argument switches the Tools menu to Converter and its command to Switch Converter.
    const bool switches = !argument.isEmpty();

    QStringList bar;
    for (const QAction* action : window->MainMenu()->actions()) {
        bar << action->text();
    }
    QCOMPARE(bar, (QStringList{QStringLiteral("File"), switches ? QStringLiteral("Converter") : QStringLiteral("Tools"),
                               QStringLiteral("Help")}));
    QCOMPARE(Captions(*window->findChild<QMenu*>(QStringLiteral("File1"))), QStringList{QStringLiteral("Exit")});
    QCOMPARE(Captions(*window->findChild<QMenu*>(QStringLiteral("Converting1"))),
             QStringList{switches ? QStringLiteral("Switch Converter") : QStringLiteral("Events Log")});
    QCOMPARE(Captions(*window->findChild<QMenu*>(QStringLiteral("Help1"))),
             (QStringList{QStringLiteral("Online Guide"), QStringLiteral("Support"), QStringLiteral("-"),
                          QStringLiteral("Product Page"), QStringLiteral("About Program")}));

    // Queued for the case where the command opens a modal; with a switch, no modal opens and the
    // answer stays unused.
    harness_->dialogs.QueueAnswer(ScriptedDialogs::ClickButton(QStringLiteral("OK")));
    // One action, named switchconverter, carries either caption, so one trigger tests both
    // meanings.
    Action(*window, QStringLiteral("switchconverter"))->trigger();

    if (switches) {
        // The other program is started from this program's folder, and this one closes.
        QCOMPARE(harness_->desktop.startedPrograms,
                 std::vector<QString>{harness_->home.ProgramFolder() + u'/' + argument});
        QVERIFY(window->Closing());
        QVERIFY(harness_->dialogs.Modals().empty());
        const QString line = program == Program::Animclip ? QStringLiteral(" ---> Switch Converter is clicked.")
                                                          : QStringLiteral("-> Switch converter is clicked");
        // The click line differs between the programs in its arrow, wording and full stop.
        QVERIFY(window->Log().Lines().contains(kTimePrefix + line));
    } else {
        // The events log opens; no program is started and nothing closes.
        QCOMPARE(harness_->dialogs.Modals().size(), std::size_t(1));
        QCOMPARE(harness_->dialogs.Modals().front().objectName, QStringLiteral("LogForm"));
        QCOMPARE(harness_->dialogs.Modals().front().title, QStringLiteral("Events Log"));
        QVERIFY(harness_->desktop.startedPrograms.empty());
        QVERIFY(!window->Closing());
    }
}

void ProgramWindowTest::logWindowShowsTheLogAtEachOpening_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("closedLine");
    QTest::newRow("animclip") << Program::Animclip << (kTimePrefix + QStringLiteral(" ---> Log is closed."));
    QTest::newRow("reclip") << Program::Reclip << QString();
}

void ProgramWindowTest::logWindowShowsTheLogAtEachOpening()
{
    QFETCH(Program, program);
    QFETCH(QString, closedLine);
    auto window = Start(program);
    // Two lines are added after the log's start lines, which gives reclip three lines in all and
    // animclip two.
    window->LogEvent(QStringLiteral(" ---> Open is clicked."));
    window->LogRaw(QStringLiteral("    raw line"));

    QStringList shown;
    // Reads the text that the log window shows and checks that its memo is visible; the queued
    // answer then clicks OK.
    const auto readLog = [&shown](QDialog& dialog) {
        shown << static_cast<shell::TLogForm&>(dialog).Text();
        const auto* memo = dialog.findChild<QWidget*>(QStringLiteral("mmoLog"));
        QVERIFY(memo && memo->isVisible());
    };
    harness_->dialogs.QueueAnswer(ScriptedDialogs::Inspect(readLog, ScriptedDialogs::ClickButton("OK")));
    harness_->dialogs.QueueAnswer(ScriptedDialogs::Inspect(readLog, ScriptedDialogs::ClickButton("OK")));
    // Each trigger opens the log window once and uses up one queued answer.
    Action(*window, QStringLiteral("switchconverter"))->trigger();
    Action(*window, QStringLiteral("switchconverter"))->trigger();

    QCOMPARE(shown.size(), 2);
    // The first opening shows the log as it stood: three lines for reclip, two for animclip.
    QStringList first = window->Log().Lines().mid(0, program == Program::Reclip ? 3 : 2);
    QCOMPARE(shown[0], first.join(u'\n'));
    QStringList second = first;
    // animclip logs a line when its log window closes, so its second opening shows one more line;
    // reclip logs nothing and shows the same text again.
    if (!closedLine.isEmpty()) {
        second << closedLine;
    }
    QCOMPARE(shown[1], second.join(u'\n'));
    QVERIFY(!window->Closing());
}

void ProgramWindowTest::reportShowsTheMessageAndClosesOnOk_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<bool>("byEscape");
    QTest::addColumn<int>("height");
    // The error box is 375 wide; its height is 135 for animclip and 125 for reclip.
    QTest::newRow("animclip, OK") << Program::Animclip << false << 135;
    QTest::newRow("animclip, Escape") << Program::Animclip << true << 135;
    QTest::newRow("reclip, OK") << Program::Reclip << false << 125;
    QTest::newRow("reclip, Escape") << Program::Reclip << true << 125;
}

void ProgramWindowTest::reportShowsTheMessageAndClosesOnOk()
{
    QFETCH(Program, program);
    QFETCH(bool, byEscape);
    QFETCH(int, height);
    auto window = Start(program);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // No settings are stored yet, so the close steps that the report leads to are what store them.
    QVERIFY(!StoredValue(QStringLiteral("userid")).isValid());

    const QString message = QStringLiteral("Error painting Selection Area. BitmapWidth=640; BitmapHeight=480");
    const auto look = [&](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Error!"));
        QCOMPARE(dialog.size(), QSize(375, height));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("lblErrorText"))->text(), message);
        // The code goes only into the log.
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            QVERIFY(!label->text().contains(QStringLiteral("CLM_")));
        }
        const auto buttons = dialog.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), qsizetype(1));
        QCOMPARE(buttons.front()->text(), QStringLiteral("OK"));
    };
    // Closes the box with the Escape key instead of the button; both ways must end the same.
    const auto escape = [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); };
    harness_->dialogs.QueueAnswer(
        ScriptedDialogs::Inspect(look, byEscape ? ScriptedDialogs::Answer(escape) : ScriptedDialogs::ClickButton("OK")));

    // The mark's message is filled with 640 and 480.
    window->ReportError(shell::clm::CLM_PaintCropArea, 640, 480);

    QCOMPARE(harness_->dialogs.Modals().size(), std::size_t(1));
    const QStringList lines = window->Log().Lines();
    // At least the error line and the close line after it are needed.
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.at(lines.size() - 2), kTimePrefix + QStringLiteral("-> !!! ERROR: ") + message +
                                             QStringLiteral(" CODELINEMARK: CLM_PaintCropArea"));
    // animclip logs its close line before the close steps, reclip after.
    QCOMPARE(lines.back(), CloseLine(program));
    // Closing the error box ends the program: the window closes, hides and stores its settings.
    QVERIFY(window->Closing());
    QVERIFY(!window->isVisible());
    QVERIFY(StoredValue(QStringLiteral("userid")).isValid());
}

void ProgramWindowTest::reportDuringAnOpenErrorDialogIsOnlyLogged()
{
    auto window = Start(Program::Animclip);
    // Runs while the first error box is open: a second report is logged, but no box or message
    // opens, and then the first box gets its OK.
    harness_->dialogs.QueueAnswer([&window](QDialog& dialog) {
        window->ReportError(shell::clm::CLM_Timer3Timer);
        QVERIFY(window->Log().Lines().back().endsWith(QStringLiteral("Error on timer CODELINEMARK: CLM_Timer3Timer")));
        QCOMPARE(static_cast<shell::TErrorForm&>(dialog).Message(), QStringLiteral("Error pause player"));
        QTest::mouseClick(dialog.findChild<QPushButton*>(QStringLiteral("OKButton")), Qt::LeftButton);
    });

    window->ReportError(shell::clm::CLM_PausePlayer);

    // Only the first report showed a dialog, and closing it ran the close sequence once.
    QCOMPARE(harness_->dialogs.Modals().size(), std::size_t(1));
    QVERIFY(harness_->dialogs.Messages().empty());
    QVERIFY(window->Closing());
    QCOMPARE(CountOf(window->Log().Lines(), CloseLine(Program::Animclip)), 1);
}

void ProgramWindowTest::reportAfterTheCloseIsOnlyLogged()
{
    auto window = Start(Program::Reclip);
    harness_->dialogs.QueueAnswer(ScriptedDialogs::ClickButton("OK"));
    window->ReportError(shell::clm::CLM_SettingProfile);
    QVERIFY(window->Closing());
    // The handler goes on and reports again: the program is ending, so no
    // second dialog keeps it alive.
    window->ReportError(shell::clm::CLM_SetOutParameters);
    // One dialog in total; the second report only reaches the log.
    QCOMPARE(harness_->dialogs.Modals().size(), std::size_t(1));
    QVERIFY(window->Log().Lines().back().endsWith(
        QStringLiteral("Error settings output parameters CODELINEMARK: CLM_SetOutParameters")));
}

void ProgramWindowTest::errorBoxGrowsWithItsMessage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("grows");
    // A one-line message keeps the box at its base height of 125.
    QTest::newRow("one line") << QStringLiteral("Error setting profile") << false;
    QTest::newRow("a long folder")
        << QStringLiteral("Error copying file to /home/someone/Videos/holidays/2026/summer by the lake/"
                          "the second week with everyone/edited for the family/final version.mkv")
        << true;
    QTest::newRow("a long reason")
        << QStringLiteral("Cannot set output file: the encoder refuses the frame size 16000 x 16000, which is larger "
                          "than the 8192 x 8192 it can encode; choose a smaller size in the Resolution list and "
                          "start the conversion again")
        << true;
}

void ProgramWindowTest::errorBoxGrowsWithItsMessage()
{
    QFETCH(QString, message);
    QFETCH(bool, grows);
    auto window = Start(Program::Reclip);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Checks the layout of the error box while it is open.
    const auto look = [&](QDialog& dialog) {
        const auto* text = dialog.findChild<QLabel*>(QStringLiteral("lblErrorText"));
        const auto* report = dialog.findChild<QLabel*>(QStringLiteral("ErrorReportLabel"));
        const auto* ok = dialog.findChild<QPushButton*>(QStringLiteral("OKButton"));
        QCOMPARE(static_cast<shell::TErrorForm&>(dialog).Message(), message);
        // The width stays 375 however long the message is.
        QCOMPARE(dialog.width(), 375);
        QCOMPARE(dialog.height() > 125, grows);
        // The whole message fits its label, and what follows comes below it.
        QVERIFY(text->height() >= text->heightForWidth(text->width()));
        // The message label keeps its place at (56, 26); only its height grows.
        QCOMPARE(text->geometry().topLeft(), QPoint(56, 26));
        QVERIFY(report->y() >= text->geometry().bottom());
        QVERIFY(ok->y() >= report->geometry().bottom());
        QVERIFY(ok->geometry().bottom() < dialog.height());
        // The OK button keeps the 33 pixels to the bottom that it has in a 125-high box with the
        // button at 92, so it moves down as the box grows.
        QCOMPARE(dialog.height() - ok->y(), 125 - 92);
    };
    // Reject closes the box without the button, since only the layout is under test here.
    harness_->dialogs.QueueAnswer(ScriptedDialogs::Inspect(look, ScriptedDialogs::Reject()));
    // Reports a plain message with a code, not a mark.
    window->ReportError(message, QStringLiteral("CLM_FLVCopy"));
    QCOMPARE(harness_->dialogs.Modals().size(), std::size_t(1));
}

void ProgramWindowTest::reportDuringCreationIsShownOnceTheLoopRuns_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("message");
    // Each program has its own text for the missing picture.
    QTest::newRow("animclip") << Program::Animclip << "Could not load Setting Started image";
    QTest::newRow("reclip") << Program::Reclip << "Could not load Getting Started image.";
}

void ProgramWindowTest::reportDuringCreationIsShownOnceTheLoopRuns()
{
    QFETCH(Program, program);
    QFETCH(QString, message);
    // No data folder beside the program: gs.bmp is missing.
    auto window = Start(program, {}, false);

    // The failure is logged during creation.
    QVERIFY(window->Log().Lines().contains(kTimePrefix + QStringLiteral("-> !!! ERROR: ") + message +
                                           QStringLiteral(" CODELINEMARK: CLM_GSLoad")));
    // No message is shown yet, because it waits for the event loop.
    QVERIFY(harness_->dialogs.Messages().empty());
    // QTRY_COMPARE spins the event loop until the message arrives or the wait times out.
    QTRY_COMPARE(harness_->dialogs.Messages().size(), std::size_t(1));
    QCOMPARE(harness_->dialogs.Messages().front().text, message);
    QCOMPARE(harness_->dialogs.Messages().front().kind, shell::MessageKind::Error);
    // The creation failure appears as a message of kind Error, not as the error dialog, and it
    // does not close the program.
    QVERIFY(harness_->dialogs.Modals().empty());
    QVERIFY(!window->Closing());
    // Creation went on past the failure; without logo.bmp About has no picture.
    QCOMPARE(window->journal.back(), QStringLiteral("data: picture no, report folder yes"));
    QVERIFY(!window->AboutForm()->HasLogo());
}

void ProgramWindowTest::unreadableSettingsAreReported_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("line");
    QTest::newRow("animclip") << Program::Animclip
                              << "-> !!! ERROR: Could not read data from Registry images CODELINEMARK: CLM_ReadRegistry";
    QTest::newRow("reclip") << Program::Reclip
                            << "-> !!! ERROR: Could not lload data from Registry CODELINEMARK: CLM_RegistryLoad";
}

void ProgramWindowTest::unreadableSettingsAreReported()
{
    QFETCH(Program, program);
    QFETCH(QString, line);
    // A text where a number belongs, so reading the settings fails at creation.
    StoreValue(QStringLiteral("userid"), QStringLiteral("x"));
    auto window = Start(program);
    QVERIFY(window->Log().Lines().contains(kTimePrefix + line));
    // The unreadable value leaves userid at 0.
    QCOMPARE(window->userid(), 0);
}

void ProgramWindowTest::closeSequenceRunsOnce_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QStringList>("lines"); // after the log's first lines
    const QString animclipClose = kTimePrefix + QStringLiteral(" ---> Close the program.");
    const QString reclipClose = kTimePrefix + QStringLiteral("-> Close program.");
    // animclip's Exit logs its click before the close line; reclip's Exit logs only the close
    // line.
    QTest::newRow("animclip Exit") << Program::Animclip << "Exit"
                                   << QStringList{kTimePrefix + QStringLiteral(" ---> Exit is clicked."), animclipClose};
    QTest::newRow("animclip close box") << Program::Animclip << "close box" << QStringList{animclipClose};
    QTest::newRow("animclip closed twice") << Program::Animclip << "twice" << QStringList{animclipClose};
    QTest::newRow("reclip Exit") << Program::Reclip << "Exit" << QStringList{reclipClose};
    QTest::newRow("reclip close box") << Program::Reclip << "close box" << QStringList{reclipClose};
    QTest::newRow("reclip closed twice") << Program::Reclip << "twice" << QStringList{reclipClose};
}

void ProgramWindowTest::closeSequenceRunsOnce()
{
    QFETCH(Program, program);
    QFETCH(QString, way);
    QFETCH(QStringList, lines);
    auto window = Start(program);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Lines logged from here on belong to the close.
    const auto before = window->Log().Lines().size();

    if (way == QLatin1String("Exit")) {
        Action(*window, QStringLiteral("Exit1"))->trigger();
    } else if (way == QLatin1String("close box")) {
        // Clicks the close button of the shell's own caption bar.
        QTest::mouseClick(window->Caption()->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);
    } else {
        // Close, close query, close again: the later requests must not run the sequence a second
        // time.
        window->close();
        window->FormCloseQuery();
        window->close();
    }

    QVERIFY(!window->isVisible());
    // Only the expected lines were added, once each.
    QCOMPARE(window->Log().Lines().mid(before), lines);
    // The program's share runs inside the sequence: after the close line in
    // animclip, before it in reclip, and before the settings are written.
    const QString closeStep = window->journal.back();
    // animclip's hook sees its close line as the last line; reclip's hook sees the last line
    // logged before the close, at index before - 1.
    const QString expectedStep = program == Program::Animclip
                                     ? QStringLiteral("close: closing yes, last line '%1', userid stored no").arg(lines.back())
                                     : QStringLiteral("close: closing yes, last line '%1', userid stored no")
                                           .arg(window->Log().Lines().value(int(before) - 1));
    QCOMPARE(closeStep, expectedStep);
    // The program's close hook ran exactly once.
    QCOMPARE(window->journal.filter(QStringLiteral("close:")).size(), qsizetype(1));
    // The settings written at close hold the window's userid.
    QCOMPARE(StoredValue(QStringLiteral("userid")).toInt(), window->userid());
}

void ProgramWindowTest::switchConverterClosesEvenWhenNothingStarts()
{
    // The desktop double reports that starting the other program failed.
    harness_->desktop.succeeds = false;
    auto window = Start(Program::Reclip, QStringLiteral("missing-program"));
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    Action(*window, QStringLiteral("switchconverter"))->trigger();

    // The start is still attempted, from the program folder.
    QCOMPARE(harness_->desktop.startedPrograms,
             std::vector<QString>{harness_->home.ProgramFolder() + QStringLiteral("/missing-program")});
    // The window closes anyway, logs its close line last and stores its settings.
    QVERIFY(!window->isVisible());
    QCOMPARE(window->Log().Lines().back(), CloseLine(Program::Reclip));
    QVERIFY(StoredValue(QStringLiteral("userid")).isValid());
}

void ProgramWindowTest::failedSettingsWriteIsReportedWhileClosing_data()
{
    AddPrograms();
}

void ProgramWindowTest::failedSettingsWriteIsReportedWhileClosing()
{
    QFETCH(Program, program);
    // A file where the settings folder belongs: the store opens, the write fails.
    harness_->home.BlockFolder(QStringLiteral("config/Tavrelin"));
    auto window = Start(program);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // Answers the error box that the failed write opens.
    harness_->dialogs.QueueAnswer(ScriptedDialogs::ClickButton(QStringLiteral("OK")));

    Action(*window, QStringLiteral("Exit1"))->trigger();

    const QString error = kTimePrefix + QStringLiteral(
        "-> !!! ERROR: Error writing settings to Registry CODELINEMARK: CLM_RegDataWrite");
    const QStringList lines = window->Log().Lines();
    // The log holds one write error and one close line.
    QCOMPARE(CountOf(lines, error), 1);
    QCOMPARE(CountOf(lines, CloseLine(program)), 1);
    // reclip logs the write error before its close line; animclip logs its close line first and
    // the error after it.
    QCOMPARE(lines.indexOf(error) < lines.indexOf(CloseLine(program)), program == Program::Reclip);
    // The write error is the only dialog shown.
    QCOMPARE(harness_->dialogs.Modals().size(), std::size_t(1));
    QVERIFY(!window->isVisible());
}

void ProgramWindowTest::foldersAtCreationAndShow_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<bool>("vantorelAtCreation");
    QTest::addColumn<QString>("saveStart");
    // animclip makes its own folder under Documents at creation and starts saving in Pictures;
    // reclip makes that folder later and starts saving in Videos.
    QTest::newRow("animclip") << Program::Animclip << true << "Pictures";
    QTest::newRow("reclip") << Program::Reclip << false << "Videos";
}

void ProgramWindowTest::foldersAtCreationAndShow()
{
    QFETCH(Program, program);
    QFETCH(bool, vantorelAtCreation);
    QFETCH(QString, saveStart);
    const TemporaryHome& home = harness_->home;
    auto window = Start(program);

    const QString tavrelin = home.Documents() + QStringLiteral("/Tavrelin");
    // The report folder exists right after creation.
    QVERIFY(QFileInfo(tavrelin + QStringLiteral("/ReportData")).isDir());
    QCOMPARE(window->ReportDataFolder(), tavrelin + QStringLiteral("/ReportData"));
    QCOMPARE(QFileInfo(tavrelin + QStringLiteral("/Vantorel")).isDir(), vantorelAtCreation);
    // The screenshots folder is set only by the show steps.
    QVERIFY(window->ScreenShotsFolder().isEmpty());
    QCOMPARE(window->dlgSave().InitialDir, home.Path(saveStart));
    // Both programs open files from Videos at first.
    QCOMPARE(window->dlgOpen().InitialDir, home.Videos());

    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QString screenShots = tavrelin + QStringLiteral("/Vantorel/ScreenShots");
    // Showing creates the screenshots folder, and the program's show hook already sees it set.
    QVERIFY(QFileInfo(screenShots).isDir());
    QCOMPARE(window->ScreenShotsFolder(), screenShots);
    QCOMPARE(window->journal.back(), QStringLiteral("show: screenshots yes"));

    // Showing again (after a hide) does not run the show steps again.
    window->hide();
    window->show();
    QCOMPARE(window->journal.filter(QStringLiteral("show:")).size(), qsizetype(1));
}

void ProgramWindowTest::withoutDocumentsTheFolderStepsReport_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QStringList>("creationFailures");
    QTest::addColumn<QString>("showFailure");
    const QString folders = QStringLiteral("Could not create standard output directory. CODELINEMARK: CLM_CreateDirs");
    // animclip makes its folders before reading the settings, reclip after.
    QTest::newRow("animclip")
        << Program::Animclip
        << QStringList{folders, QStringLiteral("Could not read data from Registry images CODELINEMARK: CLM_ReadRegistry")}
        << "Could not create standard folders. CODELINEMARK: CLM_StandardFoldersCreate";
    QTest::newRow("reclip")
        << Program::Reclip
        << QStringList{QStringLiteral("Could not lload data from Registry CODELINEMARK: CLM_RegistryLoad"), folders}
        << "Error creating standard folders CODELINEMARK: CLM_StdFoldersCreate";
}

void ProgramWindowTest::withoutDocumentsTheFolderStepsReport()
{
    QFETCH(Program, program);
    QFETCH(QStringList, creationFailures);
    QFETCH(QString, showFailure);
    // A file where Documents belongs, so no folder can be made under it.
    harness_->home.BlockFolder(QStringLiteral("Documents"));
    // An unreadable userid adds the settings error to the creation failures.
    StoreValue(QStringLiteral("userid"), QStringLiteral("x"));
    auto window = Start(program);

    const QString prefix = kTimePrefix + QStringLiteral("-> !!! ERROR: ");
    QStringList errors = window->Log().Lines().filter(prefix);
    // Exactly two errors are logged at creation, in the row's order.
    QCOMPARE(errors, (QStringList{prefix + creationFailures[0], prefix + creationFailures[1]}));
    QVERIFY(window->ReportDataFolder().isEmpty());
    // No folder was made at the root of the file system either.
    QVERIFY(!QFileInfo::exists(QStringLiteral("/Tavrelin")));
    // Both creation errors are shown as messages once the event loop runs.
    QTRY_COMPARE(harness_->dialogs.Messages().size(), std::size_t(2));

    // Answers the error box that the show step's failure opens; its OK closes the program.
    harness_->dialogs.QueueAnswer(ScriptedDialogs::ClickButton(QStringLiteral("OK")));
    window->show();

    // The show step logs its own folder failure.
    QVERIFY(window->Log().Lines().contains(prefix + showFailure));
    QVERIFY(window->ScreenShotsFolder().isEmpty());
    QVERIFY(window->Closing());
    // The program's own show steps do not run on a closing window.
    QVERIFY(window->journal.filter(QStringLiteral("show:")).isEmpty());
}

void ProgramWindowTest::webPages_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("url"); // empty: the guide beside the program

    const QString support = QStringLiteral("https://www.vantorel.example/support");
    const QString product = QStringLiteral("https://www.vantorel.example/");
    // Each row gives the command or button, the click line it logs, and the page expected to open.
    QTest::newRow("animclip guide") << Program::Animclip << "KestroveHelp1" << " ---> Online Guide is clicked." << "";
    QTest::newRow("animclip support") << Program::Animclip << "SupportCenter1" << " ---> Support is clicked." << support;
    QTest::newRow("animclip product") << Program::Animclip << "ProductPage1" << " ---> Product Page is clicked."
                                      << product;
    // animclip's caption button logs no line, so the row's line is empty; reclip's button logs the
    // same line as its menu command.
    QTest::newRow("animclip caption button") << Program::Animclip << "SupportButton" << "" << support;
    QTest::newRow("reclip guide") << Program::Reclip << "KestroveHelp1" << "-> Online Guide is clicked" << "";
    QTest::newRow("reclip support") << Program::Reclip << "SupportCenter1" << "-> Support is clicked" << support;
    QTest::newRow("reclip product") << Program::Reclip << "ProductPage1" << "-> Product Page is clicked" << product;
    QTest::newRow("reclip caption button") << Program::Reclip << "SupportButton" << "-> Support is clicked" << support;
}

void ProgramWindowTest::webPages()
{
    QFETCH(Program, program);
    QFETCH(QString, command);
    QFETCH(QString, line);
    QFETCH(QString, url);
    auto window = Start(program);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    // The log as it stands before the click; the click adds at most one line.
    const QStringList before = window->Log().Lines();

    if (command == QLatin1String("SupportButton")) {
        QPushButton* button = window->Caption()->SupportButton();
        // The caption button's text carries trailing spaces.
        QCOMPARE(button->text(), QStringLiteral("Support   "));
        QTest::mouseClick(button, Qt::LeftButton);
    } else {
        Action(*window, command)->trigger();
    }

    QStringList expected = before;
    if (!line.isEmpty()) {
        expected << kTimePrefix + line;
    }
    QCOMPARE(window->Log().Lines(), expected);
    // Exactly one page opens, through the desktop double.
    QCOMPARE(harness_->desktop.openedUrls.size(), std::size_t(1));
    const QUrl opened = harness_->desktop.openedUrls.front();
    if (url.isEmpty()) {
        // The guide is a local file in the installed data folder; the check also proves the file
        // was installed.
        const QString guide = harness_->home.ProgramFolder() + u'/' +
                              QLatin1String(shell::StyleOf(program).dataFolderName) + QStringLiteral("/guide.html");
        QCOMPARE(opened, QUrl::fromLocalFile(guide));
        QVERIFY(QFileInfo(guide).isFile());
    } else {
        QCOMPARE(opened, QUrl(url));
    }
    // Opening a page does not close the program.
    QVERIFY(!window->Closing());
}

void ProgramWindowTest::aboutDialog_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("line");
    QTest::newRow("animclip") << Program::Animclip << " ---> About Program is clicked.";
    QTest::newRow("reclip") << Program::Reclip << "-> About is clicked";
}

void ProgramWindowTest::aboutDialog()
{
    QFETCH(Program, program);
    QFETCH(QString, line);
    auto window = Start(program);

    const auto look = [](QDialog& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About"));
        // The About box is 235 high, with the logo across the top at 405 by 55.
        QCOMPARE(dialog.size().height(), 235);
        QVERIFY(static_cast<shell::TAboutForm&>(dialog).HasLogo());
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("LogoImage"))->geometry(), QRect(0, 0, 405, 55));
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("VersionLabel"))->text(), QStringLiteral("Version 2.5"));
        QStringList captions;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) {
            captions << label->text();
        }
        QVERIFY(captions.contains(QStringLiteral("Home page:")));
        QVERIFY(captions.contains(QStringLiteral("Support:")));
        // A click on the support link opens the page through the desktop.
        auto* link = dialog.findChild<QLabel*>(QStringLiteral("SupportLink"));
        // Clicks 8 pixels in and halfway down, so the click lands on the link text.
        QTest::mouseClick(link, Qt::LeftButton, {}, QPoint(8, link->height() / 2));
    };
    harness_->dialogs.QueueAnswer(ScriptedDialogs::Inspect(look, ScriptedDialogs::ClickButton("OK")));
    Action(*window, QStringLiteral("About1"))->trigger();

    QCOMPARE(harness_->dialogs.Modals().size(), std::size_t(1));
    QCOMPARE(window->Log().Lines().back(), kTimePrefix + line);
    // The link click opened the support page and nothing else.
    QCOMPARE(harness_->desktop.openedUrls, std::vector<QUrl>{QUrl(QStringLiteral("https://www.vantorel.example/support"))});
    QVERIFY(!window->Closing());
}

void ProgramWindowTest::processingDialogLayout()
{
    auto window = Start(Program::Animclip);
    shell::TProcForm* form = window->ProcForm();
    QCOMPARE(form->windowTitle(), QStringLiteral("Processing recorded data..."));
    QCOMPARE(form->size(), QSize(379, 80));
    // The processing box offers no close button.
    QVERIFY(!(form->windowFlags() & Qt::WindowCloseButtonHint));
    QCOMPARE(form->Gauge()->minimum(), 0);
    QCOMPARE(form->Gauge()->maximum(), 100);
    // The gauge runs from 0 to 100 and shows no percentage text.
    QVERIFY(!form->Gauge()->isTextVisible());
    QVERIFY(form->findChild<QLabel*>(QStringLiteral("ProcLabel"))->text() ==
            QStringLiteral("Recorded data is being processed. Please wait..."));
}

void ProgramWindowTest::timeValuesReportTheirFailures()
{
    auto window = Start(Program::Reclip);
    // One answer for each of the two error boxes below.
    harness_->dialogs.QueueAnswer(ScriptedDialogs::Reject());
    harness_->dialogs.QueueAnswer(ScriptedDialogs::Reject());

    // 1:11:34.967 is 4294.967 seconds, which gives 4294967000 microseconds; one millisecond more
    // gives 4294968000, above 2^32 = 4294967296, and the result is 0 with an error logged.
    QCOMPARE(window->GetTimeInMicroSeconds(QTime(1, 11, 34, 967)), qint64(4294967000));
    QCOMPARE(window->GetTimeInMicroSeconds(QTime(1, 11, 34, 968)), qint64(0));
    QCOMPARE(window->Log().Lines().back(),
             kTimePrefix +
                 QStringLiteral("-> !!! ERROR: Could not get time in micro seconds CODELINEMARK: CLM_GetTimeInMicroSeconds"));
    // A null QTime has no time to convert, so the result is 0 and an error is logged.
    QCOMPARE(window->GetTimeInMilliseconds(QTime()), 0);
    QCOMPARE(window->Log().Lines().back(),
             kTimePrefix +
                 QStringLiteral("-> !!! ERROR: Could not get time in milliseconds CODELINEMARK: CLM_GetTimeInMilliseconds"));
    // Each of the two failures showed its own error box.
    QCOMPARE(harness_->dialogs.Modals().size(), std::size_t(2));
}

QTEST_MAIN(ProgramWindowTest)
#include "tst_program_window.moc"
