// reclip's main window as it starts: the shell's frame (caption bar, menus,
// client area, getting-started picture), the status label, and a clean close
// through the close box.
#include "ProgramFrameCheck.h"

#include "reclip/TForm1.h"

#include <QApplication>
#include <QFile>
#include <QTest>

class ReclipFrameTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QApplication::setQuitOnLastWindowClosed(false); }
    void startAndClose();
};

void ReclipFrameTest::startAndClose()
{
    ShellHarness harness;
    harness.home.InstallData(shell::Program::Reclip);
    // Formats.dat is made by the build from its readable text.
    const QString profiles = QStringLiteral(VANTOREL_BIN_DIR "/vantorel-flv-profiles/Formats.dat");
    QVERIFY2(QFile::copy(profiles, harness.home.ProgramFolder() + QStringLiteral("/vantorel-flv-profiles/Formats.dat")),
             qPrintable(profiles));
    reclip::TForm1 window(harness.Context());
    VerifyStartAndClose(window, harness,
                        {QStringLiteral("Vantorel reclip"), QStringLiteral("Status: Awaiting File"), true,
                         QStringLiteral("-> Close program."), {"File", "Control", "Tools", "Help"}});
}

QTEST_MAIN(ReclipFrameTest)
#include "tst_reclip_frame.moc"
