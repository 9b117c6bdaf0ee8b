// animclip's player widget: information of stream 0, millisecond seeks that
// are not clamped, the 100 ms steps of the window, frame grabs that are
// copies at the video's size, the picture fitted and centred on black, and
// the mouse events the crop editor listens to.
#include <QSignalSpy>
#include <QTest>

#include "ClipFolder.h"
#include "MediaClip.h"
#include "media/engine/DisplayGeometry.h"
#include "media/vfplayer/TVFMediaPlayer.h"

using media::TVFMediaPlayer;
using testsupport::ClipOptions;
using testsupport::FrameIndexAt;
using testsupport::ReadFrameIndex;

// Each slot builds its own widget player, while the clip files are made once in initTestCase and
// shared by all slots.
class VFMediaPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void readsTheInformationOfStreamZero();
    void nothingOpenReadsAsNothing();
    void positionIsNotClamped_data();
    void positionIsNotClamped();
    void tenthSecondStepsLandOnTheirFrames();
    void frameGrabIsACopyAtTheVideoSize();
    void playPauseStopAndClose();
    void secondsToTimeText_data();
    void secondsToTimeText();
    void paintsThePictureFittedAndCentredOnBlack();
    void mouseEventsComeOutInWidgetPixels();

private:
    ClipFolder clips_;
    QString clip_;       // 160 x 120, 25 fps, 2 s, sound
    QString clip30_;     // 30 fps, 3 s
    // With a 4/3 sample aspect, 120 stored pixels become 120 × 4/3 = 160 shown pixels, which is
    // the size the frame grab test expects.
    QString anamorphic_; // 120 x 90 stored, 160 x 90 shown
};

// QVERIFY2 returns at the first clip that cannot be made, so a failure leaves the later paths
// empty and the whole test case stops.
void VFMediaPlayerTest::initTestCase()
{
    QString error;
    ClipOptions withSound;
    withSound.sound = true;
    clip_ = clips_.Clip("clip.mp4", withSound, error);
    QVERIFY2(!clip_.isEmpty(), qPrintable(error));
    ClipOptions thirty;
    thirty.fps = 30;
    thirty.seconds = 3;
    // Key frames 60 frames apart fall 2 s apart at 30 fps.
    thirty.keyframeInterval = 60;
    clip30_ = clips_.Clip("clip30.mp4", thirty, error);
    QVERIFY2(!clip30_.isEmpty(), qPrintable(error));
    ClipOptions wide;
    wide.width = 120;
    wide.height = 90;
    wide.sampleAspect = "4/3";
    anamorphic_ = clips_.Clip("anamorphic.mp4", wide, error);
    QVERIFY2(!anamorphic_.isEmpty(), qPrintable(error));
}

void VFMediaPlayerTest::readsTheInformationOfStreamZero()
{
    TVFMediaPlayer player;
    player.FilenameOrURL = clip_;
    QVERIFY2(player.Info_Read(), qPrintable(player.LastErrorText()));
    QCOMPARE(player.Info_Video_DurationMSec(0), 2000);
    QCOMPARE(player.Info_Video_Width(0), 160);
    QCOMPARE(player.Info_Video_Height(0), 120);
    // An index with no stream behind it reads as 0 and does not fail.
    QCOMPARE(player.Info_Video_Width(1), 0);  // there is no second video stream
    QCOMPARE(player.Position_Get_Time(), 0);
    // Opened but not started: the position stays.
    QTest::qWait(200);
    QCOMPARE(player.Position_Get_Time(), 0);

    // A file that cannot be opened reads as nothing, with a reason.
    player.Close();
    // The file is closed before the name changes, so Info_Read starts from nothing.
    player.FilenameOrURL = clips_.Path("missing.mp4");
    QVERIFY(!player.Info_Read());
    QVERIFY(!player.LastErrorText().isEmpty());
    QCOMPARE(player.Info_Video_Width(0), 0);
    QCOMPARE(player.Info_Video_DurationMSec(0), 0);
}

void VFMediaPlayerTest::nothingOpenReadsAsNothing()
{
    TVFMediaPlayer player;
    QCOMPARE(player.Position_Get_Time(), 0);
    QCOMPARE(player.Info_Video_DurationMSec(0), 0);
    player.Play();
    player.Pause();
    player.Stop();
    player.Position_Set_Time(500);
    QCOMPARE(player.Position_Get_Time(), 0);
    // Reports true even with nothing open.
    QVERIFY(player.Filter_Supported_VMR9());
}

void VFMediaPlayerTest::positionIsNotClamped_data()
{
    QTest::addColumn<int>("target_ms");
    QTest::addColumn<int>("frame");
    QTest::addColumn<int>("position_ms");
    // Every row first seeks to 700 ms in the test body. A target before the start lands on frame 0
    // at 0 ms. At 25 fps a frame lasts 40 ms, so 1010 ms falls in frame 25 (1000 to 1040 ms). A
    // target past the end shows the last frame, 49, and reads back as the 2000 ms length.
    QTest::newRow("before the start") << -1000 << 0 << 0;
    QTest::newRow("inside") << 1010 << 25 << 1010;
    QTest::newRow("past the end") << 99999 << 49 << 2000;
}

void VFMediaPlayerTest::positionIsNotClamped()
{
    QFETCH(int, target_ms);
    QFETCH(int, frame);
    QFETCH(int, position_ms);
    TVFMediaPlayer player;
    player.FilenameOrURL = clip_;
    QVERIFY(player.Info_Read());
    // Seeking somewhere else first makes a player that never moves fail every row.
    player.Position_Set_Time(700);
    player.Position_Set_Time(target_ms);
    QImage grabbed;
    QVERIFY(player.Frame_GetCurrent(grabbed));
    QCOMPARE(ReadFrameIndex(grabbed), frame);
    QCOMPARE(player.Position_Get_Time(), position_ms);
}

void VFMediaPlayerTest::tenthSecondStepsLandOnTheirFrames()
{
    // What the window's step buttons do: read the position, seek 100 ms on.
    TVFMediaPlayer player;
    player.FilenameOrURL = clip30_;
    QVERIFY(player.Info_Read());
    // Twelve 100 ms steps from 0 reach 1200 ms. All of them stay before the second key frame at 2
    // s, and each expected frame comes from a clip of 90 frames (3 s at 30 fps).
    for (int step = 1; step <= 12; ++step) {
        const int target_ms = player.Position_Get_Time() + 100;
        player.Position_Set_Time(target_ms);
        player.Pause();
        QImage grabbed;
        QVERIFY(player.Frame_GetCurrent(grabbed));
        QCOMPARE(ReadFrameIndex(grabbed), FrameIndexAt(target_ms, 30, 90));
    }
    QCOMPARE(player.Position_Get_Time(), 1200);
}

void VFMediaPlayerTest::frameGrabIsACopyAtTheVideoSize()
{
    TVFMediaPlayer player;
    // An odd 7 × 7 size makes any overwrite by a failed grab visible in the comparison.
    const QImage blank(7, 7, QImage::Format_RGB32);
    QImage bitmap = blank;
    QVERIFY(!player.Frame_GetCurrent(bitmap));
    QCOMPARE(bitmap, blank);  // untouched without a picture

    player.FilenameOrURL = anamorphic_;
    QVERIFY(player.Info_Read());
    QVERIFY(player.Frame_GetCurrent(bitmap));
    QCOMPARE(bitmap.size(), QSize(player.Info_Video_Width(0), player.Info_Video_Height(0)));
    QCOMPARE(bitmap.size(), QSize(160, 90));
    // Painting the returned image red and then grabbing again still reads frame 0, so the caller's
    // image does not share pixels with the player's picture.
    bitmap.fill(Qt::red);
    QImage again;
    QVERIFY(player.Frame_GetCurrent(again));
    QCOMPARE(ReadFrameIndex(again), 0);  // the player's picture did not change

    player.Close();
    bitmap = blank;
    QVERIFY(!player.Frame_GetCurrent(bitmap));
    QCOMPARE(bitmap, blank);
}

void VFMediaPlayerTest::playPauseStopAndClose()
{
    TVFMediaPlayer player;
    player.FilenameOrURL = clip_;
    // Turning Audio_Play off before Play is what makes the inner player muted.
    player.Audio_Play = false;
    player.Play();  // opens the named file and plays
    QVERIFY(player.Player().Muted());
    QTRY_VERIFY(player.Position_Get_Time() > 300);
    player.Pause();
    const int pausedAt = player.Position_Get_Time();
    QTest::qWait(200);
    QCOMPARE(player.Position_Get_Time(), pausedAt);
    player.Play();
    QTRY_VERIFY(player.Position_Get_Time() > pausedAt + 100);
    player.Stop();
    // Stop leaves the inner player in the Stopped state, and the position stays where it stopped.
    QCOMPARE(player.Player().State(), media::PlayerState::Stopped);
    const int stoppedAt = player.Position_Get_Time();
    QTest::qWait(200);
    QCOMPARE(player.Position_Get_Time(), stoppedAt);
    player.Position_Set_Time(0);  // the window's Stop goes back to the start
    QImage grabbed;
    QVERIFY(player.Frame_GetCurrent(grabbed));
    QCOMPARE(ReadFrameIndex(grabbed), 0);

    player.Close();
    QCOMPARE(player.Position_Get_Time(), 0);
    // After Close the widget holds no picture to paint.
    QVERIFY(player.ShownPicture() == nullptr);
}

void VFMediaPlayerTest::secondsToTimeText_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0 << "00:00:00";
    QTest::newRow("under a minute") << 59 << "00:00:59";
    // 754 s is 12 min 34 s.
    QTest::newRow("minutes") << 754 << "00:12:34";
    // 3661 s is 1 h, 1 min and 1 s.
    QTest::newRow("an hour and a bit") << 3661 << "01:01:01";
    // The hour field is neither wrapped at 24 nor limited to two digits: 360000 s is 100 h.
    QTest::newRow("hundred hours") << 360000 << "100:00:00";
}

void VFMediaPlayerTest::secondsToTimeText()
{
    QFETCH(int, seconds);
    QFETCH(QString, text);
    QCOMPARE(TVFMediaPlayer::Helpful_SecondsToTimeFormatted(seconds), text);
}

void VFMediaPlayerTest::paintsThePictureFittedAndCentredOnBlack()
{
    TVFMediaPlayer player;
    player.resize(400, 200);
    player.show();
    player.FilenameOrURL = clip_;
    QVERIFY(player.Info_Read());
    player.Position_Set_Time(40);  // frame 1: only the top-left cell white
    // 160 x 120 in 400 x 200: 267 x 200, left edge Round(66.5) = 66.
    QCOMPARE(player.PictureRect(), QRect(66, 0, 267, 200));
    const QImage painted = player.grab().toImage();
    QCOMPARE(qGray(painted.pixel(30, 50)), 0);    // bar on the left
    QCOMPARE(qGray(painted.pixel(370, 50)), 0);   // bar on the right
    QVERIFY(qGray(painted.pixel(66 + 8, 50)) > 200);         // top-left cell
    QVERIFY(qGray(painted.pixel(66 + 267 - 8, 50)) < 40);    // top-right cell
    // Cutting the picture rectangle out of the painted widget and reading frame 1 from it shows
    // the whole frame is scaled into that rectangle.
    QCOMPARE(ReadFrameIndex(painted.copy(player.PictureRect())), 1);
}

void VFMediaPlayerTest::mouseEventsComeOutInWidgetPixels()
{
    TVFMediaPlayer player;
    player.resize(200, 150);
    player.show();
    // The down and up signals carry button, modifiers, x and y, while the move signal carries x
    // and y at indices 1 and 2.
    QSignalSpy down(&player, &TVFMediaPlayer::MouseDown);
    QSignalSpy move(&player, &TVFMediaPlayer::MouseMove);
    QSignalSpy up(&player, &TVFMediaPlayer::MouseUp);
    QTest::mousePress(&player, Qt::LeftButton, Qt::ShiftModifier, QPoint(30, 40));
    QTest::mouseMove(&player, QPoint(50, 60));
    QTest::mouseRelease(&player, Qt::LeftButton, Qt::NoModifier, QPoint(52, 61));
    QCOMPARE(down.size(), 1);
    QCOMPARE(down.front().at(0).value<Qt::MouseButton>(), Qt::LeftButton);
    QCOMPARE(down.front().at(1).value<Qt::KeyboardModifiers>(), Qt::KeyboardModifiers(Qt::ShiftModifier));
    QCOMPARE(down.front().at(2).toInt(), 30);
    QCOMPARE(down.front().at(3).toInt(), 40);
    // A single QTest move may emit more than one move signal, so only the last one is checked.
    QVERIFY(!move.isEmpty());
    QCOMPARE(move.back().at(1).toInt(), 50);
    QCOMPARE(move.back().at(2).toInt(), 60);
    QCOMPARE(up.size(), 1);
    QCOMPARE(up.front().at(2).toInt(), 52);
    QCOMPARE(up.front().at(3).toInt(), 61);
}

// QTEST_MAIN rather than the GUI-less form, because these slots show, paint and grab widgets.
QTEST_MAIN(VFMediaPlayerTest)
#include "VFMediaPlayerTest.moc"
