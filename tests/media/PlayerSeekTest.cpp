// Seeking: after a seek to t the picture shown is the frame whose time span
// contains t, also in the middle of a long key-frame interval with B-frames,
// before the start and past the end; 100 ms steps walk the right frames; a
// paused player stays paused.
#include <QTest>

#include "ClipFolder.h"
#include "MediaClip.h"
#include "PlayerEventLog.h"
#include "media/qt/MediaPlayer.h"

using testsupport::ClipOptions;
using testsupport::FrameIndexAt;
using testsupport::ReadFrameIndex;

namespace {

constexpr int kSeconds = 4;

ClipOptions SeekClip(int fps)
{
    ClipOptions options;
    options.fps = fps;
    options.seconds = kSeconds;
    options.keyframeInterval = 2 * fps;  // key frames 2 s apart
    options.encoderPreset = "veryfast";  // with B-frames
    options.sound = true;
    return options;
}

media::OpenOptions Paused()
{
    media::OpenOptions options;
    options.paused = true;
    return options;
}

} // namespace

class PlayerSeekTest : public QObject {
    Q_OBJECT

private slots:
    void landsOnTheFrameContainingTheTime_data();
    void landsOnTheFrameContainingTheTime();
    void tenthSecondStepsWalkTheFrames_data();
    void tenthSecondStepsWalkTheFrames();
    void seekWhilePausedStaysPaused();
    void seekWhilePlayingPlaysOnFromThere();
    void seekAfterTheEndPlaysAgain();
    void lastOfManyQuickSeeksWins();

private:
    QString Clip(int fps);
    ClipFolder clips_;
};

QString PlayerSeekTest::Clip(int fps)
{
    QString error;
    const QString path = clips_.Clip(QString("seek%1.mp4").arg(fps), SeekClip(fps), error);
    if (path.isEmpty())
        qWarning("%s", qPrintable(error));
    return path;
}

void PlayerSeekTest::landsOnTheFrameContainingTheTime_data()
{
    QTest::addColumn<qint64>("target_ms");
    QTest::addColumn<int>("frame");  // at 25 fps, 100 frames
    QTest::newRow("start") << qint64(0) << 0;
    QTest::newRow("inside the first frame") << qint64(39) << 0;
    QTest::newRow("exact frame start") << qint64(40) << 1;
    QTest::newRow("middle of the key-frame interval") << qint64(1010) << 25;
    QTest::newRow("just before a key frame") << qint64(1999) << 49;
    QTest::newRow("on a key frame") << qint64(2000) << 50;
    QTest::newRow("middle of the second interval") << qint64(3123) << 78;
    QTest::newRow("last frame") << qint64(3990) << 99;
    QTest::newRow("before the start") << qint64(-1500) << 0;
    QTest::newRow("past the end") << qint64(60000) << 99;
}

void PlayerSeekTest::landsOnTheFrameContainingTheTime()
{
    QFETCH(qint64, target_ms);
    QFETCH(int, frame);
    const QString path = Clip(25);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    QVERIFY2(player.Open(path, Paused()), qPrintable(player.LastError()));
    // From somewhere else, so a player that does not move fails.
    player.Seek((target_ms > 2000 ? 500 : 3500) * 1000, true);
    player.Seek(target_ms * 1000, true);
    QVERIFY(!player.Seeking());
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), frame);
    const qint64 clamped_ms = std::clamp<qint64>(target_ms, 0, kSeconds * 1000);
    QCOMPARE(player.Position_us() / 1000, clamped_ms);
}

void PlayerSeekTest::tenthSecondStepsWalkTheFrames_data()
{
    QTest::addColumn<int>("fps");
    QTest::newRow("25 fps") << 25;
    QTest::newRow("30 fps") << 30;
}

void PlayerSeekTest::tenthSecondStepsWalkTheFrames()
{
    QFETCH(int, fps);
    const QString path = Clip(fps);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    QVERIFY(player.Open(path, Paused()));
    const int frames = kSeconds * fps;
    // Forward from 1.5 s across the key frame at 2 s, then back again: each
    // step reads the position and seeks 100 ms from it.
    player.Seek(1500 * 1000, true);
    for (const int step_ms : {100, 100, 100, 100, 100, 100, 100, -100, -100, -100, -100, -100, -100, -100}) {
        const qint64 target_ms = player.Position_us() / 1000 + step_ms;
        player.Seek(target_ms * 1000, true);
        QCOMPARE(player.Position_us() / 1000, target_ms);
        QCOMPARE(ReadFrameIndex(player.CurrentImage()), FrameIndexAt(target_ms, fps, frames));
    }
    QCOMPARE(player.Position_us() / 1000, qint64(1500));
}

void PlayerSeekTest::seekWhilePausedStaysPaused()
{
    const QString path = Clip(25);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    PlayerEventLog log(player);
    QVERIFY(player.Open(path, Paused()));
    QTRY_COMPARE(log.opened.size(), 1);
    log.Clear();
    player.Seek(2500 * 1000, false);
    // The position event after the seek tells the target.
    QTRY_VERIFY(!log.positions.isEmpty() && log.positions.back().position_us == 2500 * 1000);
    QVERIFY(log.pictures >= 1);
    QTest::qWait(300);
    QVERIFY(player.Paused());
    QCOMPARE(player.State(), media::PlayerState::Paused);
    QCOMPARE(player.Position_us(), qint64(2500 * 1000));
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), 62);
    QVERIFY(log.states.isEmpty());
}

void PlayerSeekTest::seekWhilePlayingPlaysOnFromThere()
{
    const QString path = Clip(25);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    media::OpenOptions playing;
    QVERIFY(player.Open(path, playing));
    player.Seek(2000 * 1000, true);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), 50);
    // Plays on from the seek, not from where it was before.
    QTRY_VERIFY_WITH_TIMEOUT(ReadFrameIndex(player.CurrentImage()) > 52, 10000);
    QCOMPARE(player.State(), media::PlayerState::Playing);
    const qint64 position_ms = player.Position_us() / 1000;
    QVERIFY2(position_ms > 2050, qPrintable(QString::number(position_ms)));
}

void PlayerSeekTest::seekAfterTheEndPlaysAgain()
{
    const QString path = Clip(25);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    PlayerEventLog log(player);
    QVERIFY(player.Open(path, Paused()));
    player.Seek(3700 * 1000, true);
    player.Play();
    QTRY_VERIFY_WITH_TIMEOUT(log.HasState(media::PlayerState::Ended), 5000);
    QCOMPARE(player.Position_us(), qint64(kSeconds * 1000 * 1000));
    // As a looping window does: back to a point before the end, and on.
    player.Seek(3000 * 1000, true);
    QTRY_VERIFY(player.Position_us() > 3100 * 1000);
    QCOMPARE(log.states.back(), media::PlayerState::Playing);
    QTRY_VERIFY_WITH_TIMEOUT(log.states.count(media::PlayerState::Ended) == 2, 5000);
}

void PlayerSeekTest::lastOfManyQuickSeeksWins()
{
    const QString path = Clip(30);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    QVERIFY(player.Open(path, Paused()));
    for (int i = 0; i < 20; ++i)
        player.Seek((i * 173 % 3900) * 1000, false);
    player.Seek(1234 * 1000, true);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), FrameIndexAt(1234, 30, 120));
    QTest::qWait(200);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), FrameIndexAt(1234, 30, 120));
}

QTEST_GUILESS_MAIN(PlayerSeekTest)
#include "PlayerSeekTest.moc"
