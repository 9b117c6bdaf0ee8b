// Opening videos in reclip's main window: the picture in the panel with the
// crop frame on it, the window taking the file over, files the player cannot
// show, a second video, a dropped file and Play after the end.
#include "ReclipWindowFixture.h"

#include "cropeditor/CropEditor.h"
#include "cropeditor/CropField.h"

#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QUrl>

using reciptest::ClipShelf;
using reciptest::ReclipWindow;
using testsupport::ClipOptions;

namespace {

// The video panel's size, the same 421 × 295 that the layout test checks for VideoViewPanel.
constexpr int kPanelWidth = 421;
constexpr int kPanelHeight = 295;

// Sets only these four options; every other ClipOptions member keeps its default.
ClipOptions Clip(int width, int height, double seconds, bool sound)
{
    ClipOptions options;
    options.width = width;
    options.height = height;
    options.seconds = seconds;
    options.sound = sound;
    return options;
}

// For example, ErrorLine("x", "CLM_FFPlayerOpen") gives "-> !!! ERROR: x CODELINEMARK:
// CLM_FFPlayerOpen".
QString ErrorLine(const QString& message, const QString& code)
{
    return QStringLiteral("-> !!! ERROR: ") + message + QStringLiteral(" CODELINEMARK: ") + code;
}

} // namespace

class WindowOpenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openShowsThePictureWithTheCropFrame_data();
    void openShowsThePictureWithTheCropFrame();
    void positionBarAndStatusFollowPlayback();
    void filesThePlayerCannotShowAreRefused_data();
    void filesThePlayerCannotShowAreRefused();
    void secondVideoWhileOnePlays();
    void droppedFileOpensAsOpenVideo();
    void playAfterTheEndReopensKeepingTrimAndCrop();

private:
    QString MadeClip(const QString& name, const ClipOptions& options);
    ClipShelf shelf_;
};

// Returns an empty path after a warning that carries the shelf's error text; every caller checks
// for the empty path with QVERIFY.
QString WindowOpenTest::MadeClip(const QString& name, const ClipOptions& options)
{
    QString error;
    const QString path = shelf_.Clip(name, options, error);
    if (path.isEmpty()) {
        qWarning("%s", qPrintable(error));
    }
    return path;
}

void WindowOpenTest::initTestCase()
{
    // initTestCase runs once before every other slot; the slots then reach these clips by name
    // through shelf_.Path.
    QVERIFY(!MadeClip("narrow.mp4", Clip(160, 120, 2.0, false)).isEmpty());
    QVERIFY(!MadeClip("wide.mp4", Clip(320, 120, 2.0, true)).isEmpty());
}

// --- a good file ------------------------------------------------------------

void WindowOpenTest::openShowsThePictureWithTheCropFrame_data()
{
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QSize>("video");
    QTest::newRow("narrower than the panel") << "narrow.mp4" << QSize(160, 120);
    QTest::newRow("wider than the panel, with sound") << "wide.mp4" << QSize(320, 120);
}

void WindowOpenTest::openShowsThePictureWithTheCropFrame()
{
    QFETCH(QString, clip);
    QFETCH(QSize, video);
    ReclipWindow window;
    window.NewLines();
    window.Open(shelf_.Path(clip));
    // Open itself ends with the status; the player's positions follow.
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Ready to convert"));
    QVERIFY(window->GettingStartedPanel()->isHidden());
    // Polls for up to 20 s until the player knows the duration and a frame has been shown.
    QTRY_VERIFY_WITH_TIMEOUT(window->FDuration() > 0 && window.ShownFrame() >= 0, 20000);
    QCOMPARE(window.NewLines().value(0), QStringLiteral("-> Open Video is clicked."));
    QVERIFY(window.dialogs().Messages().empty());

    // A 2 s clip is 2000000 µs; the duration may differ from that by up to 40000 µs.
    QVERIFY(qAbs(window->FDuration() - 2000000) <= 40000);
    const cropeditor::PictureGeometry& g = window->Geometry();
    QCOMPARE(QSize(g.VideoWidth, g.VideoHeight), video);
    // The picture fitted into the panel, centred with its shape kept.
    const bool narrow = video.width() * kPanelHeight < kPanelWidth * video.height();
    if (narrow) {
        QCOMPARE(g.DisplayTop, 0);
        QCOMPARE(g.DisplayBottom, kPanelHeight);
        // The two margins may differ by 1 when the leftover width is odd.
        QVERIFY(qAbs(g.DisplayLeft - (kPanelWidth - g.DisplayRight)) <= 1);
        QVERIFY(g.DisplayLeft > 0);
    } else {
        QCOMPARE(g.DisplayLeft, 0);
        QCOMPARE(g.DisplayRight, kPanelWidth);
        QVERIFY(qAbs(g.DisplayTop - (kPanelHeight - g.DisplayBottom)) <= 1);
        QVERIFY(g.DisplayTop > 0);
    }
    const double shown = double(g.DisplayRight - g.DisplayLeft) / (g.DisplayBottom - g.DisplayTop);
    QVERIFY(qAbs(shown - double(video.width()) / video.height()) < 0.02);

    // The crop fields hold the whole frame, in the video's range.
    const cropeditor::CropFields& crop = window->CropEdits();
    QCOMPARE(crop.edLeft->value(), 0.0);
    QCOMPARE(crop.edTop->value(), 0.0);
    QCOMPARE(crop.edWidth->value(), double(video.width()));
    QCOMPARE(crop.edHeight->value(), double(video.height()));
    QCOMPARE(crop.edWidth->maximum(), double(video.width()));
    QCOMPARE(crop.edHeight->maximum(), double(video.height()));
    // The trim range is the whole video.
    QCOMPARE(window->TrimStart(), qint64{0});
    // With no trim set, the end of the range equals the full duration.
    QCOMPARE(window->TrimEnd(), window->FDuration());
    QCOMPARE(window->TimeEnd()->text(), QStringLiteral("00:00:02"));

    // On screen: the picture inside the display rectangle, black margins,
    // and the crop frame's corner handles on the picture's corners.
    QVERIFY(window.PauseAndWait());
    const QImage panel = window->VideoViewPanel()->grab().toImage();
    // QRect built from two corner points includes both of them, hence the − 1; the adjusted(6, …)
    // below keeps the read away from the edges and the crop handles.
    const QRect picture(QPoint(g.DisplayLeft, g.DisplayTop), QPoint(g.DisplayRight - 1, g.DisplayBottom - 1));
    QVERIFY(testsupport::ReadFrameIndex(panel.copy(picture.adjusted(6, 6, -6, -6))) >= 0);
    // Narrow: the middle of the left margin; wide: x at the centre and y 2, inside the top margin;
    // a grey value of 0 means black.
    const QPoint margin = narrow ? QPoint(g.DisplayLeft / 2, kPanelHeight / 2) : QPoint(kPanelWidth / 2, 2);
    QCOMPARE(qGray(panel.pixel(margin)), 0);
    QWidget* leftTop = window->CropArea().handle(cropeditor::CropHandleId::LeftTop);
    QWidget* rightBottom = window->CropArea().handle(cropeditor::CropHandleId::RightBottom);
    QVERIFY(leftTop->isVisible());
    // The handle centres may lie up to 8 pixels (Manhattan distance) from the picture's corners.
    QVERIFY((leftTop->geometry().center() - QPoint(g.DisplayLeft, g.DisplayTop)).manhattanLength() <= 8);
    QVERIFY((rightBottom->geometry().center() - QPoint(g.DisplayRight, g.DisplayBottom)).manhattanLength() <= 8);
}

void WindowOpenTest::positionBarAndStatusFollowPlayback()
{
    ReclipWindow window;
    window.Open(shelf_.Path("narrow.mp4"));
    // The bar runs from 0 to 100, so a value of 20 means playback is about a fifth of the way in.
    QTRY_VERIFY_WITH_TIMEOUT(window->VideoTrackBar()->value() >= 20, 20000);
    QVERIFY(window->LabelStatus()->text().startsWith(QStringLiteral("Playing 00:00:0")));
    QVERIFY(window->LabelStatus()->text().endsWith(QStringLiteral(" / 00:00:02")));
    QVERIFY(window->LastPTS() > 0);
    const int earlier = window->VideoTrackBar()->value();
    QTRY_VERIFY_WITH_TIMEOUT(window->VideoTrackBar()->value() > earlier, 20000);
    // The end of the file stops playback: the bar goes back to 0.
    QTRY_COMPARE_WITH_TIMEOUT(window->FFPlayer().PlayState(), media::psStop, 20000);
    QVERIFY(window->Log().Lines().last().endsWith(QStringLiteral("-> Stop is clicked")));
    QCOMPARE(window->VideoTrackBar()->value(), 0);
}

// --- failures ---------------------------------------------------------------

void WindowOpenTest::filesThePlayerCannotShowAreRefused_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << "missing";
    QTest::newRow("empty") << "empty";
    QTest::newRow("text named .mp4") << "text";
    QTest::newRow("truncated") << "truncated";
    QTest::newRow("sound only") << "sound";
}

void WindowOpenTest::filesThePlayerCannotShowAreRefused()
{
    QFETCH(QString, kind);
    QString path;
    // Builds one bad file per row: a name never written, an empty file, text with a video
    // extension, the first half of a good clip's bytes, and a clip with sound only.
    if (kind == "missing") {
        path = shelf_.Path("gone.mp4");
    } else if (kind == "empty") {
        path = shelf_.File("empty.mp4", {});
    } else if (kind == "text") {
        path = shelf_.File("letter.mp4", "Dear reader, this is no video at all.\n");
    } else if (kind == "truncated") {
        QFile whole(MadeClip("whole.mp4", Clip(160, 120, 2.0, true)));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        path = shelf_.File("truncated.mp4", whole.read(whole.size() / 2));
    } else {
        ClipOptions sound = Clip(160, 120, 2.0, true);
        sound.soundOnly = true;
        path = MadeClip("sound.m4a", sound);
    }
    QVERIFY(!path.isEmpty());

    ReclipWindow window;
    window.NewLines();
    window.Open(path);
    QCOMPARE(window.dialogs().Messages().size(), size_t{1});
    const QString message = window.dialogs().Messages().front().text;
    QVERIFY2(message.startsWith(QStringLiteral("Error open file: ")), qPrintable(message));
    QVERIFY(message.size() > QStringLiteral("Error open file: ").size());
    // Exactly two log lines: the click and the error with its mark.
    QCOMPARE(window.NewLines(), (QStringList{"-> Open Video is clicked.", ErrorLine(message, "CLM_FFPlayerOpen")}));
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Awaiting File"));
    QVERIFY(window.dialogs().Modals().empty());

    // The window is as with no video: the time fields do nothing.
    window->TimeStart()->setText(QStringLiteral("00:00:01"));
    QTest::keyClick(window->TimeStart(), Qt::Key_Return);
    QCOMPARE(window->TrimStart(), qint64{0});
    QCOMPARE(window->TrimEnd(), qint64{0});

    // The window goes on with the next good file.
    QVERIFY(window.OpenAndWait(shelf_.Path("narrow.mp4")));
    QCOMPARE(window->Geometry().VideoWidth, 160);
    QCOMPARE(window->TrimEnd(), window->FDuration());
    QCOMPARE(window.dialogs().Messages().size(), size_t{1});
}

// --- another file -----------------------------------------------------------

void WindowOpenTest::secondVideoWhileOnePlays()
{
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(shelf_.Path("narrow.mp4")));
    // Waits for playback to pass 0.2 s, so the second file is opened over one that is playing.
    QTRY_VERIFY_WITH_TIMEOUT(window->LastPTS() > 200000, 20000);
    window->edBrightness()->setValue(20);
    QVERIFY(window.OpenAndWait(shelf_.Path("wide.mp4")));
    QTRY_COMPARE(window->Geometry().VideoWidth, 320);
    QCOMPARE(window->CropEdits().edWidth->value(), 320.0);
    // The wide clip fills the panel's width, so its left edge is 0.
    QCOMPARE(window->Geometry().DisplayLeft, 0);
    QCOMPARE(window->TrimEnd(), window->FDuration());
    // The adjustments start again from 0 with the new file.
    QCOMPARE(window->edBrightness()->value(), 0);
    QCOMPARE(window->FBrightness(), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window->LabelStatus()->text().startsWith(QStringLiteral("Playing ")), 20000);
    // The player's frame has the video's own size, not the panel's.
    QCOMPARE(window->FFPlayer().CurrentFrame().size(), QSize(320, 120));
    QVERIFY(window.dialogs().Messages().empty());
}

void WindowOpenTest::droppedFileOpensAsOpenVideo()
{
    ReclipWindow window;
    window.NewLines();
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(shelf_.Path("narrow.mp4"))});
    const QPoint at = window->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    // Sent straight to the window; the handler must accept the enter event, since a drop is
    // delivered only after an accepted enter.
    QApplication::sendEvent(window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);
    QCOMPARE(window.NewLines().value(0), QStringLiteral("-> File is dropped on the window."));
    // The dropped path goes into the open dialog's FileName, the same place a file chosen by Open
    // Video goes.
    QCOMPARE(window->dlgOpen().FileName, shelf_.Path("narrow.mp4"));
    QTRY_VERIFY_WITH_TIMEOUT(window->FDuration() > 0 && window.ShownFrame() >= 0, 20000);
    QCOMPARE(window->LabelStatus()->text().isEmpty(), false);
    QVERIFY(window->GettingStartedPanel()->isHidden());
    QCOMPARE(window->TrimEnd(), window->FDuration());

    // Two files at once are not taken.
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(shelf_.Path("narrow.mp4")), QUrl::fromLocalFile(shelf_.Path("wide.mp4"))});
    QDragEnterEvent enterTwo(at, Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    // Cleared first, so only the window's handler could have set it to accepted.
    enterTwo.setAccepted(false);
    QApplication::sendEvent(window.get(), &enterTwo);
    QVERIFY(!enterTwo.isAccepted());
}

void WindowOpenTest::playAfterTheEndReopensKeepingTrimAndCrop()
{
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(shelf_.Path("narrow.mp4")));
    // A trim range and a crop of the user's.
    window->TimeEnd()->setText(QStringLiteral("00:00:01"));
    QTest::keyClick(window->TimeEnd(), Qt::Key_Return);
    // Return in the end field sets the trim end to 1 s, that is 1000000 µs.
    QCOMPARE(window->TrimEnd(), qint64{1000000});
    window->CropEdits().edWidth->setValue(100);
    // Waits for playback to reach the end and stop before pressing Play.
    QTRY_COMPARE_WITH_TIMEOUT(window->FFPlayer().PlayState(), media::psStop, 20000);

    window.NewLines();
    window.Click("PlayButton");
    QCOMPARE(window.NewLines().value(0), QStringLiteral("-> Play is clicked"));
    QTRY_VERIFY_WITH_TIMEOUT(window->FFPlayer().PlayState() == media::psPlay && window->LastPTS() > 0, 20000);
    QCOMPARE(window->TrimEnd(), qint64{1000000});
    QCOMPARE(window->CropEdits().edWidth->value(), 100.0);
    // Play after the end keeps the user's trim end, crop width and time text.
    QCOMPARE(window->TimeEnd()->text(), QStringLiteral("00:00:01"));
}

QTEST_MAIN(WindowOpenTest)
#include "tst_reclip_open.moc"
