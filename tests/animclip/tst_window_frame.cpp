// animclip's main window as it starts: the shell's frame (caption bar,
// menus, client area, getting-started picture), the hidden status label, and
// a clean close through the close box.
#include "ProgramFrameCheck.h"

#include "animclip/TForm1.h"

#include <QApplication>
#include <QTest>

class WindowFrameTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void startAndClose();
};

void WindowFrameTest::startAndClose()
{
    ShellHarness harness;
    harness.home.InstallData(shell::Program::Animclip);
    animclip::TForm1 window(harness.Context());
    VerifyStartAndClose(window, harness,
                        {QStringLiteral("Vantorel animclip"), QStringLiteral("Status: Awaiting Video"), false,
                         QStringLiteral(" ---> Close the program."), {"File", "Control", "Tools", "Help"}});
}

QTEST_MAIN(WindowFrameTest)
#include "tst_window_frame.moc"
