// The two programs' main windows as they start: the shell's frame (caption
// bar, menus, client area, getting-started picture), the status label, and a
// clean close through the close box.
#include "ShellTestSupport.h"

#include "animclip/TForm1.h"
#include "reclip/TForm1.h"
#include "shell/CaptionBar.h"
#include "shell/ProgramStart.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <memory>

using shell::Program;

namespace {

// Any program value other than Animclip gets the reclip window, so a new Program value would
// quietly be built as reclip until a branch is added here.
std::unique_ptr<shell::ProgramWindow> MakeWindow(Program program, const shell::ProgramContext& context)
{
    if (program == Program::Animclip) {
        return std::make_unique<animclip::TForm1>(context);
    }
    return std::make_unique<reclip::TForm1>(context);
}

} // namespace

class ProgramsTest : public QObject {
    Q_OBJECT
private slots:
    // Closing the window must not quit the application, because the test still checks the hidden
    // window, its log and the stored values after the close box is clicked.
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void startAndClose_data();
    void startAndClose();
};

// Each row is one program's expected start-up state: caption text, status text, whether the status
// label shows, the last log line written on close, and the top-level menu titles in order.
void ProgramsTest::startAndClose_data()
{
    QTest::addColumn<Program>("program");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("status");
    QTest::addColumn<bool>("statusShown");
    QTest::addColumn<QString>("closeLine");
    QTest::addColumn<QStringList>("menuTitles");
    QTest::newRow("animclip") << Program::Animclip << "Vantorel animclip" << "Status: Awaiting Video" << false
                              << " ---> Close the program." << QStringList{"File", "Control", "Tools", "Help"};
    QTest::newRow("reclip") << Program::Reclip << "Vantorel reclip" << "Status: Awaiting File" << true
                            << "-> Close program." << QStringList{"File", "Tools", "Help"};
}

void ProgramsTest::startAndClose()
{
    QFETCH(Program, program);
    QFETCH(QString, caption);
    QFETCH(QString, status);
    QFETCH(bool, statusShown);
    QFETCH(QString, closeLine);
    QFETCH(QStringList, menuTitles);

    ShellHarness harness;
    // The program's data goes into the temporary home before the window is built, so start-up
    // finds it there rather than in the real user folders.
    harness.home.InstallData(program);
    auto window = MakeWindow(program, harness.Context());
    // Forms are created before show(), and every child looked up below must exist by then.
    shell::CreateForms(*window);
    window->show();
    // Visibility and geometry are only meaningful once the window is really exposed.
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));

    QVERIFY(window->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(window->Caption()->findChild<QLabel*>(QStringLiteral("CaptionLabel"))->text(), caption);
    for (const char* button : {"SupportButton", "MinimizeButton", "CloseButton"}) {
        QVERIFY2(window->Caption()->findChild<QPushButton*>(QLatin1String(button))->isVisible(), button);
    }
    QStringList menus;
    for (const QAction* action : window->MainMenu()->actions()) {
        menus << action->text();
    }
    QCOMPARE(menus, menuTitles);
    // The client size and the label rectangle below are exact layout numbers, so any change to the
    // forms' layout must update them.
    QCOMPARE(window->ClientArea()->size(), QSize(639, 429));

    auto* label = window->findChild<QLabel*>(QStringLiteral("LabelStatus"));
    QVERIFY(label);
    QCOMPARE(label->text(), status);
    QCOMPARE(label->isVisible(), statusShown);
    QCOMPARE(label->geometry(), QRect(296, 389, 97, 21));
    QVERIFY(window->GettingStartedPanel()->isVisible());
    QVERIFY(!window->GettingStartedImage()->pixmap().isNull());
    // A clean start raises no message dialogs.
    QVERIFY(harness.dialogs.Messages().empty());

    // The close box must hide the window and store the settings. The checks that follow expect a
    // log line of the time prefix plus the row's close text, the window's userid in the store, and
    // no modal dialog.
    QTest::mouseClick(window->Caption()->findChild<QPushButton*>(QStringLiteral("CloseButton")), Qt::LeftButton);

    QVERIFY(!window->isVisible());
    QCOMPARE(window->Log().Lines().back(), kTimePrefix + closeLine);
    QCOMPARE(StoredValue(QStringLiteral("userid")).toInt(), window->userid());
    QVERIFY(harness.dialogs.Modals().empty());
}

QTEST_MAIN(ProgramsTest)
#include "tst_programs.moc"
