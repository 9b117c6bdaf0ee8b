// reclip's window when the player's library folder is missing from beside
// the program, and after it is back. Its own program: once loaded, the
// libraries stay loaded for the rest of the process.
#include "ReclipWindowFixture.h"

#include <QLabel>
#include <QTest>

using reciptest::ClipShelf;
using reciptest::ReclipWindow;

class ReclipLibAvTest : public QObject {
    Q_OBJECT
private slots:
    void missingLibraryFolderIsReportedAndLoadedLater();

private:
    ClipShelf shelf_;
};

void ReclipLibAvTest::missingLibraryFolderIsReportedAndLoadedLater()
{
    QString error;
    const QString clip = shelf_.Clip("clip.mp4", testsupport::ClipOptions{}, error);
    QVERIFY2(!clip.isEmpty(), qPrintable(error));

    ReclipWindow window(ReclipWindow::LibAv::Missing);
    window.NewLines();
    window.Open(clip);
    QCOMPARE(window.dialogs().Messages().size(), size_t{1});
    const QString message = window.dialogs().Messages().front().text;
    QVERIFY2(message.startsWith(QStringLiteral("Error Loading AV Lib: ")), qPrintable(message));
    QVERIFY(message.size() > QStringLiteral("Error Loading AV Lib: ").size());
    QCOMPARE(window.NewLines(),
             (QStringList{"-> Open Video is clicked.",
                          QStringLiteral("-> !!! ERROR: ") + message + " CODELINEMARK: CLM_FFPlayerLoadAVLib"}));
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Awaiting File"));
    QVERIFY(!window->FFPlayer().AVLibLoaded());
    // A warning, not the error dialog whose OK would close the program.
    QVERIFY(window.dialogs().Modals().empty());
    QVERIFY(window->isVisible());

    // The next Open tries to load again.
    window.InstallLibAv();
    QVERIFY(window.OpenAndWait(clip));
    QCOMPARE(window.dialogs().Messages().size(), size_t{1});
    QTRY_VERIFY_WITH_TIMEOUT(window->LastPTS() > 0, 20000);
    QVERIFY(window->LabelStatus()->text().startsWith(QStringLiteral("Playing ")));
}

QTEST_MAIN(ReclipLibAvTest)
#include "tst_reclip_libav.moc"
