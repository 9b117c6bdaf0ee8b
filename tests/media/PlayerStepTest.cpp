// Frame steps: from the frame shown, one step forward shows the next frame
// and one step back the frame before, at any frame rate (24, 25, 30 and
// 60 fps and a variable rate) and across a key frame, from a paused and from
// a playing player; the position told is the shown frame's own time, and
// the first and the last frame are where stepping stops.
#include <QTest>

#include "ClipFolder.h"
#include "MediaClip.h"
#include "StepClips.h"
#include "media/qt/MediaPlayer.h"

using testsupport::ReadFrameIndex;

namespace {

constexpr int kSeconds = testsupport::kStepClipSeconds;

media::OpenOptions Paused()
{
    media::OpenOptions options;
    options.paused = true;
    return options;
}

} // namespace

class PlayerStepTest : public QObject {
    Q_OBJECT

private slots:
    void stepsWalkFrameByFrame_data();
    void stepsWalkFrameByFrame();
    void firstAndLastFrameStayPut();

private:
    static qint64 FrameStart_us(int fps, int index);
    ClipFolder clips_;
};

qint64 PlayerStepTest::FrameStart_us(int fps, int index) { return testsupport::StepClipFrameStart_us(fps, index); }

void PlayerStepTest::stepsWalkFrameByFrame_data()
{
    testsupport::AddStepRows();
}

void PlayerStepTest::stepsWalkFrameByFrame()
{
    QFETCH(int, fps);
    QFETCH(bool, playing);
    const QString path = testsupport::StepClip(clips_.Folder(), fps);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    QVERIFY2(player.Open(path, Paused()), qPrintable(player.LastError()));
    // A few frames before the key frame at 1 s (30 frames in the
    // variable-rate clip), so ten steps cross it.
    const int keyFrame = testsupport::StepClipKeyFrame(fps);
    const int start = keyFrame - 4;
    player.Seek(FrameStart_us(fps, start) + 1000, true);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), start);
    int first = start;
    if (playing) {
        player.Play();
        QTRY_VERIFY_WITH_TIMEOUT(ReadFrameIndex(player.CurrentImage()) > start, 10000);
        // The first step pauses on the frame after the one shown then.
        const int shownBefore = ReadFrameIndex(player.CurrentImage());
        player.StepFrame(+1);
        QVERIFY(player.Paused());
        first = ReadFrameIndex(player.CurrentImage()) - 1;
        QVERIFY2(first >= shownBefore, qPrintable(QString("stepped back to %1").arg(first + 1)));
        QVERIFY(first + 11 < testsupport::StepClipFrames(fps));
    } else {
        player.StepFrame(+1);
    }
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), first + 1);
    for (int i = 2; i <= 10; ++i) {
        player.StepFrame(+1);
        QCOMPARE(ReadFrameIndex(player.CurrentImage()), first + i);
        QCOMPARE(player.Position_us(), FrameStart_us(fps, first + i));
    }
    for (int i = 9; i >= 0; --i) {
        player.StepFrame(-1);
        QCOMPARE(ReadFrameIndex(player.CurrentImage()), first + i);
        QCOMPARE(player.Position_us(), FrameStart_us(fps, first + i));
    }
    QVERIFY(player.Paused());
}

void PlayerStepTest::firstAndLastFrameStayPut()
{
    const QString path = testsupport::StepClip(clips_.Folder(), 25);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    QVERIFY(player.Open(path, Paused()));
    player.StepFrame(-1);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), 0);
    QCOMPARE(player.Position_us(), qint64(0));
    player.StepFrame(+1);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), 1);

    const int last = testsupport::StepClipFrames(25) - 1;
    player.Seek(qint64{kSeconds} * 1000000 + 500000, true);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), last);
    player.StepFrame(+1);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), last);
    player.StepFrame(-1);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), last - 1);
    QCOMPARE(player.Position_us(), FrameStart_us(25, last - 1));
    player.StepFrame(+1);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), last);
    player.StepFrame(+1);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), last);
}

QTEST_MAIN(PlayerStepTest)
#include "PlayerStepTest.moc"
