// Opening a video in animclip's main window: the open dialog or a dropped
// file, the state the window takes from the file, the crop frame around the
// whole picture, and files that are refused without disturbing the video
// already open.
#include "AnimclipWindowFixture.h"

#include "cropeditor/CropEditor.h"
#include "cropeditor/CropField.h"
#include "media/vfplayer/TVFMediaPlayer.h"

#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTimer>
#include <QSlider>
#include <QTest>
#include <QUrl>

#include <sys/inotify.h>
#include <unistd.h>

using animtest::WindowUnderTest;
using testsupport::ClipOptions;

namespace {

// Counts the times a file is opened, by anyone, while it lives. Closes are
// watched too: the kernel folds repeated events that follow each other
// unread into one, and a close between two opens keeps them apart.
class OpenCounter {
public:
    explicit OpenCounter(const QString& path)
        : fd_(inotify_init1(IN_NONBLOCK | IN_CLOEXEC)),
          watch_(fd_ < 0 ? -1 : inotify_add_watch(fd_, QFile::encodeName(path).constData(), IN_OPEN | IN_CLOSE))
    {
    }
    ~OpenCounter()
    {
        if (fd_ >= 0) {
            close(fd_);
        }
    }
    OpenCounter(const OpenCounter&) = delete;
    OpenCounter& operator=(const OpenCounter&) = delete;

    bool Watching() const { return watch_ >= 0; }
    // The opens since the last call.
    int Take()
    {
        int opens = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got = read(fd_, buffer, sizeof buffer); got > 0; got = read(fd_, buffer, sizeof buffer)) {
            for (ssize_t at = 0; at < got;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                opens += (event->mask & IN_OPEN) != 0 ? 1 : 0;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        return opens;
    }

private:
    int fd_;
    int watch_;
};

} // namespace

class WindowOpenTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void openTakesTheVideo();
    void frameSurroundsThePicture();
    void playerShowsThePictureInsideTheFrame();
    void secondVideoResetsTheClipAndStandsStill();
    void refusedFileLeavesTheWindowAsItWas_data();
    void refusedFileLeavesTheWindowAsItWas();
    void fileIsOpenedOnce();
    void droppedFileOpens();
    void closeStopsAndReleasesThePlayer();

private:
    animtest::ClipShelf clips_;
    QString vga_;   // 640 x 480, 10 fps, 4 s
    QString small_; // 160 x 120, 3 s, with sound
    QString sound_; // sound only
};

void WindowOpenTest::initTestCase()
{
    QString error;
    ClipOptions vga;
    vga.width = 640;
    vga.height = 480;
    vga.seconds = 4;
    vga.fps = 10;
    vga_ = clips_.Clip(QStringLiteral("vga.mp4"), vga, error);
    QVERIFY2(!vga_.isEmpty(), qPrintable(error));
    ClipOptions small;
    small.seconds = 3;
    small.sound = true;
    small_ = clips_.Clip(QStringLiteral("small.mp4"), small, error);
    QVERIFY2(!small_.isEmpty(), qPrintable(error));
    ClipOptions sound;
    sound.soundOnly = true;
    sound_ = clips_.Clip(QStringLiteral("tone.m4a"), sound, error);
    QVERIFY2(!sound_.isEmpty(), qPrintable(error));
}

void WindowOpenTest::openTakesTheVideo()
{
    WindowUnderTest window;
    window.Open(vga_);

    QCOMPARE(window.NewLines(), (QStringList{" ---> Open is clicked.", " ---> Open file vga.mp4"}));
    QCOMPARE(window->MediaPlayer1()->FilenameOrURL, vga_);
    QCOMPARE(window->State().FDuration, 4000);
    const cropeditor::PictureGeometry& g = window->Geometry();
    QCOMPARE(QSize(g.VideoWidth, g.VideoHeight), QSize(640, 480));
    QCOMPARE(window->PanelB()->size(), QSize(421, 295));
    QCOMPARE(QRect(g.DisplayLeft, g.DisplayTop, g.DisplayWidth, g.DisplayHeight), QRect(14, 0, 393, 295));
    QCOMPARE(window->GrabBitmap().size(), QSize(640, 480));

    QCOMPARE(window->State().ClipStart, 0);
    QCOMPARE(window->State().ClipEnd, 4000);
    QCOMPARE(window->TimeStart()->text(), QStringLiteral("00:00:00"));
    QCOMPARE(window->TimeEnd()->text(), QStringLiteral("00:00:04"));
    QVERIFY(!window->State().ClipMode);

    QVERIFY(window->VideoTrackBar()->isEnabled());
    QCOMPARE(window->VideoTrackBar()->maximum(), 4);
    QVERIFY(!window->GettingStartedPanel()->isVisible());
    QVERIFY(window->MediaPlayer1()->isVisible());
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Ready to convert"));

    // Opened, not started: the state says so and the player stands still.
    QCOMPARE(window->State().PlayState, quint8(2));
    QVERIFY(window->PlayButton()->isVisible());
    QTest::qWait(200);
    QCOMPARE(window.Position_ms(), 0);
    QVERIFY(window.dialogs().Messages().empty());
    QCOMPARE(window->dlgOpen().FileName, vga_); // remembered for the settings
}

void WindowOpenTest::frameSurroundsThePicture()
{
    WindowUnderTest window;
    window.Open(vga_);

    const cropeditor::CropFields& ed = window->CropEdits();
    QCOMPARE(ed.edLeft->value(), 0.0);
    QCOMPARE(ed.edTop->value(), 0.0);
    QCOMPARE(ed.edWidth->value(), 640.0);
    QCOMPARE(ed.edHeight->value(), 480.0);
    QCOMPARE(ed.edWidth->text(), QStringLiteral("640"));

    // The handles stand around the picture rectangle (14, 0, 393 x 295) of
    // the player, their points on its first and last pixels.
    QWidget* leftTop = window->CropArea().handle(cropeditor::CropHandleId::LeftTop);
    QWidget* rightBottom = window->CropArea().handle(cropeditor::CropHandleId::RightBottom);
    QCOMPARE(leftTop->parentWidget(), window->MediaPlayer1());
    QVERIFY(leftTop->isVisible());
    QVERIFY(rightBottom->isVisible());
    QCOMPARE(leftTop->pos(), QPoint(10, -4));
    QCOMPARE(rightBottom->pos(), QPoint(402, 290));
    QCOMPARE(window->MediaPlayer1()->PictureRect(), QRect(14, 0, 393, 295));
    // The program's writes into the fields were not taken for typing.
    QVERIFY(!window.NewLines().contains(QStringLiteral(" ---> Crop Area Value Changed (Input Settings).")));
}

void WindowOpenTest::playerShowsThePictureInsideTheFrame()
{
    WindowUnderTest window;
    window.Open(vga_);
    window->MediaPlayer1()->Position_Set_Time(1000); // frame 10: cells 1 and 3 white

    const QImage shown = window->MediaPlayer1()->grab().toImage();
    QCOMPARE(shown.size(), QSize(421, 295));
    const auto gray = [&shown](int x, int y) { return qGray(shown.pixel(x, y)); };
    QVERIFY(gray(5, 60) < 20);    // black bar left of the picture
    QVERIFY(gray(415, 60) < 20);  // and right of it
    QVERIFY(gray(38, 60) < 40);   // cell 0
    QVERIFY(gray(87, 60) > 200);  // cell 1
    QVERIFY(gray(185, 60) > 200); // cell 3
    // The left line of the frame runs down the picture's first column,
    // dotted black on white.
    int white = 0;
    int black = 0;
    for (int y = 20; y < 130; ++y) {
        const int level = gray(14, y);
        white += level > 200 ? 1 : 0;
        black += level < 50 ? 1 : 0;
    }
    QVERIFY2(white > 20 && black > 20, qPrintable(QStringLiteral("%1 white, %2 black").arg(white).arg(black)));
}

void WindowOpenTest::secondVideoResetsTheClipAndStandsStill()
{
    WindowUnderTest window;
    window.Open(vga_);
    window.Click("PlayButton");
    QVERIFY(window.WaitForPlayback(300));
    window->MediaPlayer1()->Position_Set_Time(1000);
    window.Click("trimleftbutton");
    QCOMPARE(window->TimeStart()->text(), QStringLiteral("00:00:01"));

    window.Open(small_);

    QCOMPARE(window->TimeStart()->text(), QStringLiteral("00:00:00"));
    QCOMPARE(window->TimeEnd()->text(), QStringLiteral("00:00:03"));
    QCOMPARE(window->State().ClipStart, 0);
    QCOMPARE(window->State().ClipEnd, 3000);
    QCOMPARE(window->VideoTrackBar()->maximum(), 3);
    QCOMPARE(window->VideoTrackBar()->value(), 0);
    QCOMPARE(window->Geometry().VideoWidth, 160);
    QCOMPARE(window->CropEdits().edWidth->value(), 160.0);
    // The player stopped with the old video; the state and buttons agree.
    QCOMPARE(window->State().PlayState, quint8(2));
    QVERIFY(window->PlayButton()->isVisible());
    QVERIFY(!window->PauseButton()->isVisible());
    QTest::qWait(250);
    QCOMPARE(window.Position_ms(), 0);
    // The tick does not show a position as if it played.
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Ready to convert"));
}

void WindowOpenTest::refusedFileLeavesTheWindowAsItWas_data()
{
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << "missing" << "does not exist";
    QTest::newRow("not a video") << "letter" << "as a media file";
    QTest::newRow("sound only") << "tone" << "No video stream";
}

void WindowOpenTest::refusedFileLeavesTheWindowAsItWas()
{
    QFETCH(QString, which);
    QFETCH(QString, reason);
    const QString refused = which == "missing" ? clips_.Path(QStringLiteral("missing.mp4"))
                            : which == "letter" ? clips_.NotAVideo()
                                                : sound_;
    WindowUnderTest window;
    window.Open(small_);
    window.Click("PlayButton");
    QVERIFY(window.WaitForPlayback(200));
    window.NewLines();

    window.Open(refused);

    const auto& messages = window.dialogs().Messages();
    QCOMPARE(messages.size(), std::size_t(1));
    QCOMPARE(messages.front().kind, shell::MessageKind::Warning);
    QVERIFY2(messages.front().text.contains(reason), qPrintable(messages.front().text));
    const QStringList lines = window.NewLines();
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines[0], QStringLiteral(" ---> Open is clicked."));
    QVERIFY2(lines[1].startsWith(QStringLiteral(" ---> Could not open file ") + QFileInfo(refused).fileName()),
             qPrintable(lines[1]));
    QVERIFY(window.dialogs().Modals().empty()); // no error report, the program goes on

    // Still the first video, still playing.
    QCOMPARE(window->MediaPlayer1()->FilenameOrURL, small_);
    QCOMPARE(window->State().FDuration, 3000);
    QCOMPARE(window->Geometry().VideoWidth, 160);
    QCOMPARE(window->TimeEnd()->text(), QStringLiteral("00:00:03"));
    QCOMPARE(window->State().PlayState, quint8(1));
    QVERIFY(window.WaitForPlayback(200));
}

void WindowOpenTest::fileIsOpenedOnce()
{
    // Checking the file before taking it and showing it are one open, so a
    // file is read once and cannot change in between.
    WindowUnderTest window;
    window.Open(vga_);
    OpenCounter opens(small_);
    QVERIFY(opens.Watching());

    window.Open(small_);

    QCOMPARE(window->MediaPlayer1()->FilenameOrURL, small_);
    QCOMPARE(window->State().FDuration, 3000);
    QCOMPARE(opens.Take(), 1);
    // It plays from that one open too.
    window.Click("PlayButton");
    QVERIFY(window.WaitForPlayback(200));
    QCOMPARE(opens.Take(), 0);
}

void WindowOpenTest::droppedFileOpens()
{
    WindowUnderTest window;
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(vga_)});
    const QPoint at = window->PanelB()->mapTo(window.get(), QPoint(50, 50));
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &drop);

    QCOMPARE(window->MediaPlayer1()->FilenameOrURL, vga_);
    QCOMPARE(window->TimeEnd()->text(), QStringLiteral("00:00:04"));
    QCOMPARE(window.NewLines(),
             (QStringList{" ---> File is dropped on the window.", " ---> Open file vga.mp4"}));

    // Two files, or something that is no file, are not taken.
    QMimeData two;
    two.setUrls({QUrl::fromLocalFile(vga_), QUrl::fromLocalFile(small_)});
    QDragEnterEvent enterTwo(at, Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
    enterTwo.setAccepted(false);
    QApplication::sendEvent(window.get(), &enterTwo);
    QVERIFY(!enterTwo.isAccepted());
    QMimeData text;
    text.setText(QStringLiteral("hello"));
    QDropEvent dropText(QPointF(at), Qt::CopyAction, &text, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(window.get(), &dropText);
    QVERIFY(window.NewLines().isEmpty());
}

void WindowOpenTest::closeStopsAndReleasesThePlayer()
{
    WindowUnderTest window;
    window.Open(small_);
    window.Click("PlayButton");
    QVERIFY(window.WaitForPlayback(200));
    window.NewLines();

    window->close();

    QCOMPARE(window.NewLines(), QStringList{QStringLiteral(" ---> Close the program.")});
    QVERIFY(window->Closing());
    QVERIFY(window->MediaPlayer1()->ShownPicture() == nullptr);
    QCOMPARE(window.Position_ms(), 0);
    QVERIFY(window->RecordedBitmaps().empty());
    QVERIFY(window->FImage() == nullptr);
    QVERIFY(!window->Timer1()->isActive());
    QVERIFY(!window->Timer3()->isActive());
}

QTEST_MAIN(WindowOpenTest)
#include "tst_window_open.moc"
