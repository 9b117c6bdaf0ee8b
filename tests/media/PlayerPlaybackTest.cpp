// Playing: real-time pace on the sound clock or the system clock, the state
// events in order, position events on the UI thread at least every 100 ms,
// the end of the file as a state, damaged data skipped, clean shutdown.
#include <QFile>
#include <QTest>

#include <algorithm>
#include <cstdlib>

#include "ClipFolder.h"
#include "MediaClip.h"
#include "PlayerEventLog.h"
#include "media/qt/MediaPlayer.h"

using media::PlayerState;
using testsupport::ClipOptions;
using testsupport::ReadFrameIndex;

namespace {

constexpr qint64 kClip_ms = 2000;

media::OpenOptions Playing()
{
    return media::OpenOptions{};
}

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name), old_(qgetenv(name))
    {
        had_ = qEnvironmentVariableIsSet(name);
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        if (had_)
            qputenv(name_, old_);
        else
            qunsetenv(name_);
    }

private:
    const char* name_;
    QByteArray old_;
    bool had_ = false;
};

} // namespace

class PlayerPlaybackTest : public QObject {
    Q_OBJECT

private slots:
    void playsInRealTimeWithStatesInOrder_data();
    void playsInRealTimeWithStatesInOrder();
    void positionsComeOftenOnTheUiThread();
    void playsSilentlyWithoutASoundDevice();
    void stopHoldsThePicture();
    void playAtTheEndStartsOver();
    void damagedMiddleIsSkipped();
    void joinedPiecesPlayWhole();
    void closingWhilePlayingIsClean();

private:
    QString Clip(const QString& name, const ClipOptions& options);
    QString JoinedPieces();
    ClipFolder clips_;
};

QString PlayerPlaybackTest::Clip(const QString& name, const ClipOptions& options)
{
    QString error;
    const QString path = clips_.Clip(name, options, error);
    if (path.isEmpty())
        qWarning("%s", qPrintable(error));
    return path;
}

// Two 2 s transport streams with sound joined byte by byte (`cat a.ts b.ts`):
// the second piece's clock starts again in the middle of the file; its
// pictures are numbered on from 50.
QString PlayerPlaybackTest::JoinedPieces()
{
    const QString path = clips_.Path("joined.ts");
    if (QFile::exists(path))
        return path;
    QByteArray joined;
    for (int piece = 0; piece < 2; ++piece) {
        const QString piecePath = clips_.Path(QString("piece%1.ts").arg(piece));
        const QString error = testsupport::RunFfmpeg(
            {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
             QString("nullsrc=s=160x120:r=25:d=4,%1,trim=start_frame=%2:end_frame=%3,setpts=PTS-STARTPTS")
                 .arg(testsupport::FrameIndexPattern())
                 .arg(50 * piece)
                 .arg(50 * piece + 50),
             "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:duration=2", "-c:v", "libx264", "-preset",
             "ultrafast", "-c:a", "mp2", "-f", "mpegts", piecePath});
        if (!error.isEmpty()) {
            qWarning("%s", qPrintable(error));
            return QString();
        }
        QFile file(piecePath);
        if (file.open(QIODevice::ReadOnly))
            joined += file.readAll();
    }
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(joined) != joined.size())
        return QString();
    return path;
}

void PlayerPlaybackTest::playsInRealTimeWithStatesInOrder_data()
{
    QTest::addColumn<bool>("sound");
    QTest::newRow("sound clock") << true;
    QTest::newRow("system clock") << false;
}

void PlayerPlaybackTest::playsInRealTimeWithStatesInOrder()
{
    QFETCH(bool, sound);
    ClipOptions options;
    options.sound = sound;
    const QString path = Clip(sound ? "sound.mp4" : "silent.mp4", options);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    PlayerEventLog log(player);
    QElapsedTimer wall;
    wall.start();
    QVERIFY2(player.Open(path, Playing()), qPrintable(player.LastError()));
    QCOMPARE(player.SoundPlays(), sound);

    QTest::qWait(500);
    player.Pause();
    const qint64 pausedAt_us = player.Position_us();
    QVERIFY2(pausedAt_us > 300 * 1000 && pausedAt_us < 800 * 1000, qPrintable(QString::number(pausedAt_us)));
    QTest::qWait(300);
    QCOMPARE(player.Position_us(), pausedAt_us);
    player.Resume();
    QTRY_VERIFY_WITH_TIMEOUT(log.HasState(PlayerState::Ended), 10000);
    const qint64 played_ms = wall.elapsed() - 300;

    // About as long as the clip: not faster, and not much slower.
    QVERIFY2(played_ms >= kClip_ms - 150 && played_ms < kClip_ms + 1500, qPrintable(QString::number(played_ms)));
    QCOMPARE(log.states, (QList<PlayerState>{PlayerState::Playing, PlayerState::Paused, PlayerState::Resumed,
                                             PlayerState::Ended}));
    QCOMPARE(player.State(), PlayerState::Ended);
    // The end is told with the full length, before the end state.
    QCOMPARE(log.positions.back().position_us, kClip_ms * 1000);
    QCOMPARE(player.Position_us(), kClip_ms * 1000);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), 49);
    QVERIFY(log.failures.isEmpty());
    // Positions never run backwards while playing straight through.
    for (int i = 1; i < log.positions.size(); ++i)
        QVERIFY(log.positions[i].position_us >= log.positions[i - 1].position_us);
}

void PlayerPlaybackTest::positionsComeOftenOnTheUiThread()
{
    // Pictures a second apart: positions must not wait for pictures.
    ClipOptions sparse;
    sparse.fps = 1;
    const QString path = Clip("sparse.mp4", sparse);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    PlayerEventLog log(player);
    QVERIFY(player.Open(path, Playing()));
    QTRY_VERIFY(!log.positions.isEmpty());
    const qint64 from_ms = log.positions.front().at_ms;
    QTest::qWait(1200);
    const qint64 to_ms = log.positions.back().at_ms;
    QVERIFY(log.allOnUiThread);
    QVERIFY(std::all_of(log.positions.begin(), log.positions.end(), [](const PositionEvent& e) { return e.onUiThread; }));
    // The player posts every 50 ms; the bound leaves room for a busy machine
    // (the UI thread itself may wait that long for the processor) and still
    // fails a player that waits for pictures (a second apart).
    QVERIFY2(log.LargestPositionGap_ms(from_ms, to_ms) <= 500,
             qPrintable(QString::number(log.LargestPositionGap_ms(from_ms, to_ms))));
}

void PlayerPlaybackTest::playsSilentlyWithoutASoundDevice()
{
    ClipOptions options;
    options.sound = true;
    const QString path = Clip("sound.mp4", options);
    QVERIFY(!path.isEmpty());
    const ScopedEnvironment noDevice("SDL_AUDIODRIVER", "no-such-driver");
    media::MediaPlayer player;
    PlayerEventLog log(player);
    QVERIFY2(player.Open(path, Playing()), qPrintable(player.LastError()));
    QVERIFY(player.Info().hasAudio);
    QVERIFY(!player.SoundPlays());
    QTRY_VERIFY_WITH_TIMEOUT(log.HasState(PlayerState::Ended), 10000);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), 49);
}

void PlayerPlaybackTest::stopHoldsThePicture()
{
    const QString path = Clip("silent.mp4", ClipOptions{});
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    PlayerEventLog log(player);
    QVERIFY(player.Open(path, Playing()));
    QTest::qWait(400);
    player.Stop();
    const qint64 stoppedAt_us = player.Position_us();
    const int frame = ReadFrameIndex(player.CurrentImage());
    QVERIFY(frame > 0);
    QTest::qWait(300);
    QCOMPARE(player.Position_us(), stoppedAt_us);
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), frame);
    QTRY_COMPARE(log.states.back(), PlayerState::Stopped);
    QVERIFY(player.Paused());
    // Play goes on from there.
    player.Play();
    QTRY_VERIFY(player.Position_us() > stoppedAt_us + 100 * 1000);
}

void PlayerPlaybackTest::playAtTheEndStartsOver()
{
    const QString path = Clip("silent.mp4", ClipOptions{});
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    PlayerEventLog log(player);
    media::OpenOptions paused;
    paused.paused = true;
    QVERIFY(player.Open(path, paused));
    player.Seek(1800 * 1000, true);
    player.Play();
    QTRY_VERIFY_WITH_TIMEOUT(log.HasState(PlayerState::Ended), 5000);
    player.Play();
    QTRY_VERIFY(!player.Seeking());
    QVERIFY2(player.Position_us() < 1000 * 1000, qPrintable(QString::number(player.Position_us())));
    QCOMPARE(player.State(), PlayerState::Playing);
}

void PlayerPlaybackTest::damagedMiddleIsSkipped()
{
    // An MPEG transport stream with a stretch of garbage in the middle.
    ClipOptions options;
    options.seconds = 3;
    options.keyframeInterval = 10;
    const QString path = Clip("damaged.ts", options);
    QVERIFY(!path.isEmpty());
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    const qint64 size = file.size();
    QByteArray garbage(static_cast<int>(size / 10), '\0');
    for (int i = 0; i < garbage.size(); ++i)
        garbage[i] = static_cast<char>((i * 7919 + 13) % 251);
    QVERIFY(file.seek(size * 2 / 5));
    file.write(garbage);
    file.close();

    media::MediaPlayer player;
    PlayerEventLog log(player);
    QVERIFY2(player.Open(path, Playing()), qPrintable(player.LastError()));
    int lastFrame = -1;
    connect(&player, &media::MediaPlayer::PictureChanged, this, [&] {
        const int frame = ReadFrameIndex(player.CurrentImage());
        if (frame >= 0)
            lastFrame = frame;
    });
    QTRY_VERIFY_WITH_TIMEOUT(log.HasState(PlayerState::Ended), 10000);
    QVERIFY(log.failures.isEmpty());
    // Pictures after the damage were shown.
    QVERIFY2(lastFrame >= 70, qPrintable(QString::number(lastFrame)));
}

// Joined pieces play as one clip of their whole length: the clock that
// starts again mid-file is made continuous, so the second piece is neither
// dropped as late nor shown at the first piece's times.
void PlayerPlaybackTest::joinedPiecesPlayWhole()
{
    const QString path = JoinedPieces();
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    PlayerEventLog log(player);
    QVERIFY2(player.Open(path, Playing()), qPrintable(player.LastError()));
    QCOMPARE((player.Info().duration_us + 500) / 1000, qint64(4000));
    QTRY_VERIFY_WITH_TIMEOUT(log.HasState(PlayerState::Ended), 20000);
    QCOMPARE(player.Position_us(), qint64(4000000));
    QCOMPARE(ReadFrameIndex(player.CurrentImage()), 99);
    QVERIFY(log.failures.isEmpty());
    for (int i = 1; i < log.positions.size(); ++i)
        QVERIFY(log.positions[i].position_us >= log.positions[i - 1].position_us);
}

void PlayerPlaybackTest::closingWhilePlayingIsClean()
{
    ClipOptions options;
    options.sound = true;
    const QString path = Clip("sound.mp4", options);
    QVERIFY(!path.isEmpty());
    media::MediaPlayer player;
    PlayerEventLog log(player);
    for (int round = 0; round < 8; ++round) {
        QVERIFY(player.Open(path, Playing()));
        QTest::qWait(round * 15);
        if (round % 2)
            player.Seek(round * 100 * 1000, false);
        player.Close();
        QVERIFY(!player.IsOpen());
        QCOMPARE(player.Position_us(), qint64(0));
    }
    // Nothing of a closed file arrives afterwards.
    log.Clear();
    QTest::qWait(200);
    QVERIFY(log.positions.isEmpty() && log.states.isEmpty() && log.opened.isEmpty());
}

QTEST_GUILESS_MAIN(PlayerPlaybackTest)
#include "PlayerPlaybackTest.moc"
