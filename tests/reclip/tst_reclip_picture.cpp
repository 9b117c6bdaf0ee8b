// The picture of reclip's window: brightness, contrast and saturation shown
// live by the player, and snapshots of the shown picture with the video
// panel's pop-up menu.
#include "ReclipWindowFixture.h"

#include "shell/FileDialog.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

using reciptest::ClipShelf;
using reciptest::ReclipWindow;

namespace {

// The clip's frame rate; FrameAt(1000000) gives frame 25, and 1200000, 400000 and 1080000 give 30,
// 10 and 27, the frames the tests wait for.
constexpr int kFps = 25;

// A point of the picture's lower row of cells: black in every frame below 256.
constexpr QPoint kBlackCell(80, 90);

int FrameAt(qint64 time_us)
{
    return testsupport::FrameIndexAt(time_us / 1000, kFps, 50);
}

// The default snapshot folder, inside the test home's Documents folder.
QString ScreenShots(ReclipWindow& window)
{
    return window.harness().home.Documents() + QStringLiteral("/Tavrelin/Vantorel/ScreenShots");
}

// Picks `item` of the video panel's pop-up menu with the mouse, as the user does.
void PickFromPanelMenu(ReclipWindow& window, const char* item)
{
    QMenu* menu = window->spSkinPopupMenu1();
    // The press goes to the window, as a real one does; the window finds
    // the control under it and offers its context menu.
    const QPoint at = window->VideoViewPanel()->mapTo(window.get(), QPoint(200, 150));
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, at);
    QTRY_VERIFY(menu->isVisible());
    auto* action = window->findChild<QAction*>(QLatin1String(item));
    QVERIFY(action);
    // Clicks the centre of the action's rectangle in the shown menu, then waits for the menu to
    // close.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    QTRY_VERIFY(!menu->isVisible());
}

} // namespace

class ReclipPictureTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void adjustmentsShowOnTheNextFrameWithoutReopening();
    void adjustmentsShowOnThePausedPicture();
    void snapshotsShareOneCounter();
    void noSnapshotWithoutAVideo();
    void snapshotThatCannotBeWritten_data();
    void snapshotThatCannotBeWritten();
    void changeAndOpenTheSnapshotFolder();
    void missingScreenShotsFolderGivesTheDocumentsFolder();

private:
    bool OpenPausedAt(ReclipWindow& window, qint64 time_us);
    ClipShelf shelf_;
    QString clip_;
};

void ReclipPictureTest::initTestCase()
{
    testsupport::ClipOptions options;
    options.keyframeInterval = 10;
    QString error;
    clip_ = shelf_.Clip("clip.mp4", options, error);
    QVERIFY2(!clip_.isEmpty(), qPrintable(error));
}

bool ReclipPictureTest::OpenPausedAt(ReclipWindow& window, qint64 time_us)
{
    // Returns false at the first step that fails, so callers need only one QVERIFY.
    if (!window.OpenAndWait(clip_) || !window.PauseAndWait()) {
        return false;
    }
    window->FFPlayer().Seek(time_us, 0, true);
    // Succeeds only once the frame at time_us, 25 frames per second, is the one shown.
    return window.WaitForFrame(FrameAt(time_us));
}

// --- live adjustments -------------------------------------------------------

void ReclipPictureTest::adjustmentsShowOnTheNextFrameWithoutReopening()
{
    ReclipWindow window;
    QVERIFY(OpenPausedAt(window, 1000000));
    // The preview reads this window's cells, named by their addresses.
    const QRegularExpression filters(
        QStringLiteral("^nativeeq=0:0:(\\d+):(\\d+), nativehue=0:0:(\\d+):(\\d+)$"));
    QVERIFY2(filters.match(window->FFPlayer().VideoFilters()).hasMatch(),
             qPrintable(window->FFPlayer().VideoFilters()));
    // Before any adjustment the point is dark, with a grey value under 40.
    QVERIFY(qGray(window->FFPlayer().CurrentFrame().pixel(kBlackCell)) < 40);
    window.NewLines();

    window->edBrightness()->setValue(50);
    window->edContrast()->setValue(-20);
    window->edSaturation()->setValue(35);
    QCOMPARE(window->FBrightness(), 50);
    QCOMPARE(window->FContrast(), -20);
    QCOMPARE(window->FSaturation(), 35);
    // Seeks to 1.04 s (frame 26), so a newly decoded frame passes through the adjusted filters;
    // brightness 50 lifts the point above 100.
    window->FFPlayer().Seek(1040000, 0, true);
    QTRY_VERIFY(qGray(window->FFPlayer().CurrentFrame().pixel(kBlackCell)) > 100);
    // Nothing was opened again.
    QVERIFY(window.NewLines().isEmpty());

    // Back to 0, the picture is as it was.
    window->edBrightness()->setValue(0);
    window->edContrast()->setValue(0);
    window->edSaturation()->setValue(0);
    window->FFPlayer().Seek(1080000, 0, true);
    // 1.08 s is frame 27; the frame's index can be read again once the adjustments are back at 0.
    QVERIFY(window.WaitForFrame(27));
}

void ReclipPictureTest::adjustmentsShowOnThePausedPicture()
{
    ReclipWindow window;
    QVERIFY(OpenPausedAt(window, 1000000));
    QVERIFY(qGray(window->FFPlayer().CurrentFrame().pixel(kBlackCell)) < 40);

    // Nothing but the field changes: the paused picture is filtered again.
    window->edBrightness()->setValue(50);
    QTRY_VERIFY(qGray(window->FFPlayer().CurrentFrame().pixel(kBlackCell)) > 100);
    QVERIFY(window->FFPlayer().Paused());
    // Still paused on the same picture at 1 s; only the filtering changed.
    QCOMPARE(window->FFPlayer().ShownPictureTime(), qint64{1000000});

    window->edBrightness()->setValue(0);
    QTRY_VERIFY(qGray(window->FFPlayer().CurrentFrame().pixel(kBlackCell)) < 40);
    QVERIFY(window.WaitForFrame(25));
}

// --- snapshots --------------------------------------------------------------

void ReclipPictureTest::snapshotsShareOneCounter()
{
    ReclipWindow window;
    QVERIFY(OpenPausedAt(window, 1000000));
    QCOMPARE(window->SnapshotFolder(), ScreenShots(window));
    window.NewLines();

    // The first snapshot is written as 1.jpg from frame 25, and the counter moves on to 2.
    PickFromPanelMenu(window, "SnapShotButton");
    const QImage jpg(ScreenShots(window) + QStringLiteral("/1.jpg"));
    QCOMPARE(jpg.size(), QSize(160, 120));
    QCOMPARE(testsupport::ReadFrameIndex(jpg), 25);
    QCOMPARE(window->SnapshotCounter(), 2);

    // After switching to BMP the next number is 2 with a .bmp extension: both formats share one
    // counter.
    window.Trigger("BMP1");
    window->FFPlayer().Seek(1200000, 0, true);
    QVERIFY(window.WaitForFrame(30));
    PickFromPanelMenu(window, "SnapShotButton");
    QVERIFY(QFile::exists(ScreenShots(window) + QStringLiteral("/2.bmp")));
    QVERIFY(!QFile::exists(ScreenShots(window) + QStringLiteral("/2.jpg")));
    const QImage bmp(ScreenShots(window) + QStringLiteral("/2.bmp"));
    QCOMPARE(bmp.size(), QSize(160, 120));
    QCOMPARE(testsupport::ReadFrameIndex(bmp), 30);
    QCOMPARE(window->SnapshotCounter(), 3);
    // Silent: no log line, no message.
    QVERIFY(window.NewLines().isEmpty());
    QVERIFY(window.dialogs().Messages().empty());
}

void ReclipPictureTest::noSnapshotWithoutAVideo()
{
    ReclipWindow window;
    // With no video, the counter stays at 1 and the folder stays empty.
    window.Trigger("SnapShotButton");
    QCOMPARE(window->SnapshotCounter(), 1);
    QVERIFY(QDir(ScreenShots(window)).isEmpty());
    QVERIFY(window.dialogs().Messages().empty());
}

void ReclipPictureTest::snapshotThatCannotBeWritten_data()
{
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("folder removed after it was chosen") << false;
}

void ReclipPictureTest::snapshotThatCannotBeWritten()
{
    QFETCH(bool, readOnly);
    ReclipWindow window;
    QVERIFY(OpenPausedAt(window, 1000000));
    const QString folder = window.harness().home.Path(QStringLiteral("Shots"));
    QVERIFY(QDir().mkpath(folder));
    window.dialogs().QueueFile(folder);
    window.Trigger("Changespanshotfolder1");
    QCOMPARE(window->SnapshotFolder(), folder);
    if (readOnly) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        QFile probe(folder + QStringLiteral("/probe"));
        // If the folder can still be written to, its permissions are restored and the row is
        // skipped, since the case cannot be produced.
        if (probe.open(QIODevice::WriteOnly)) {
            probe.close();
            probe.remove();
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user writes into read-only folders");
        }
    } else {
        // The folder is removed after it was chosen, so the window still points at it.
        QVERIFY(QDir(folder).removeRecursively());
    }

    window.Trigger("SnapShotButton");
    QCOMPARE(window.dialogs().Messages().size(), size_t{1});
    const auto& warning = window.dialogs().Messages().front();
    QCOMPARE(warning.kind, shell::MessageKind::Warning);
    // The warning names the file it tried to write, 1.jpg, with native separators.
    QVERIFY2(warning.text.contains(QDir::toNativeSeparators(folder + QStringLiteral("/1.jpg"))),
             qPrintable(warning.text));
    QCOMPARE(window->SnapshotCounter(), 1);
    QVERIFY(!QFile::exists(folder + QStringLiteral("/1.jpg")));
    // Write permission comes back here, before the retry, for both rows.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Writable again, the same number is used.
    QVERIFY(QDir().mkpath(folder));
    window.Trigger("SnapShotButton");
    QVERIFY(QFile::exists(folder + QStringLiteral("/1.jpg")));
    QCOMPARE(window->SnapshotCounter(), 2);
}

void ReclipPictureTest::changeAndOpenTheSnapshotFolder()
{
    ReclipWindow window;
    const QString first = window->SnapshotFolder();
    QCOMPARE(first, ScreenShots(window));
    window.Trigger("OpenSnapshotfolder1");
    // openedUrls records the window's requests to open a location on the desktop.
    QCOMPARE(window.desktop().openedUrls.back(), QUrl::fromLocalFile(first));

    // A cancelled choice keeps the folder.
    window.dialogs().QueueFile(std::nullopt);
    window.Trigger("Changespanshotfolder1");
    QCOMPARE(window->SnapshotFolder(), first);
    // FileDialogsRun records every dialog shown; the last one asked for a folder and started in
    // the current folder.
    const shell::FileDialog& asked = window.dialogs().FileDialogsRun().back();
    QCOMPARE(asked.mode, shell::FileDialog::Mode::Folder);
    QCOMPARE(asked.Title, QStringLiteral("Select folder"));
    QCOMPARE(asked.InitialDir, first);

    const QString other = window.harness().home.Pictures();
    QVERIFY(QDir().mkpath(other));
    window.dialogs().QueueFile(other);
    window.Trigger("Changespanshotfolder1");
    QCOMPARE(window->SnapshotFolder(), other);
    window.Trigger("OpenSnapshotfolder1");
    QCOMPARE(window.desktop().openedUrls.back(), QUrl::fromLocalFile(other));

    QVERIFY(OpenPausedAt(window, 400000));
    window.Trigger("SnapShotButton");
    // 0.4 s is frame 10; since no snapshot was taken yet, the file is 1.jpg in the new folder.
    QCOMPARE(testsupport::ReadFrameIndex(QImage(other + QStringLiteral("/1.jpg"))), 10);
}

void ReclipPictureTest::missingScreenShotsFolderGivesTheDocumentsFolder()
{
    // The folder is blocked before the window is built, so the window finds no ScreenShots folder
    // and uses Documents instead.
    ReclipWindow window(ReclipWindow::LibAv::Installed, [](TemporaryHome& home) {
        home.BlockFolder(QStringLiteral("Documents/Tavrelin/Vantorel/ScreenShots"));
    });
    QVERIFY(window->ScreenShotsFolder().isEmpty());
    QCOMPARE(window->SnapshotFolder(), window.harness().home.Documents());
    QVERIFY(OpenPausedAt(window, 1000000));
    window.Trigger("SnapShotButton");
    QCOMPARE(testsupport::ReadFrameIndex(QImage(window.harness().home.Documents() + QStringLiteral("/1.jpg"))),
             25);
}

QTEST_MAIN(ReclipPictureTest)
#include "tst_reclip_picture.moc"
