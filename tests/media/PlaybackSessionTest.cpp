// The engine under the facades: every picture a seek while playing shows,
// the sound device at the end, the event queue's positions and the text of a
// failure.
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "ClipFolder.h"
#include "MediaClip.h"
#include "media/engine/EngineEventQueue.h"
#include "media/engine/PlaybackSession.h"
#include "media/engine/PlaybackShared.h"
#include "media/engine/Presenter.h"
#include "media/qt/PictureImage.h"

using media::EngineEvent;
using media::PlayerState;
using testsupport::ClipOptions;
using testsupport::FrameIndexAt;
using testsupport::ReadFrameIndex;

namespace {

constexpr int kFps = 25;
constexpr int kSeconds = 4;

// One picture made current by the presenter.
struct ShownPicture {
    std::shared_ptr<const media::Picture> picture;
    qint64 pts_us = 0;
    int serial = 0;
    int currentSerial = 0;
    bool endsSeek = false;
};

class ShownLog {
public:
    void Note(const media::QueuedPicture& queued, int currentSerial, bool endsSeek)
    {
        std::lock_guard lock(mutex_);
        shown_.push_back({queued.picture, queued.pts_us, queued.serial, currentSerial, endsSeek});
    }
    std::size_t Count()
    {
        std::lock_guard lock(mutex_);
        return shown_.size();
    }
    std::vector<ShownPicture> Take()
    {
        std::lock_guard lock(mutex_);
        return std::move(shown_);
    }

private:
    std::mutex mutex_;
    std::vector<ShownPicture> shown_;
};

} // namespace

class PlaybackSessionTest : public QObject {
    Q_OBJECT

private slots:
    void aSeekDuringThePresentersDecisionEndsOnItsOwnPicture();
    void backwardSeeksWhilePlayingShowOnlyTheirOwnFrames();
    void soundStopsAtTheEnd();
    void aNewPositionReplacesOneStillWaiting();
    void aFailureTellsItsText_data();
    void aFailureTellsItsText();

private:
    ClipFolder clips_;
};

void PlaybackSessionTest::aSeekDuringThePresentersDecisionEndsOnItsOwnPicture()
{
    // The presenter alone, playing an empty queue on a running clock. Each
    // round starts a seek the way a seek request does, on the presenter's
    // own thread just before its next decision takes the lock, and hands in
    // the seek's first picture. Whatever the presenter had looked at before,
    // that picture must end the seek.
    media::EngineEventQueue events(nullptr);
    media::PlaybackShared shared(events);
    ShownLog log;
    shared.shownObserver = [&log](const media::QueuedPicture& picture, int serial, bool endsSeek) {
        log.Note(picture, serial, endsSeek);
    };
    std::atomic<int> seekToStart{0};
    shared.decisionObserver = [&shared, &seekToStart] {
        const int serial = seekToStart.exchange(0);
        if (serial == 0)
            return;
        std::lock_guard lock(shared.mutex);
        shared.serial.store(serial);
        shared.seekTarget_us = 1000000;
        shared.seeking.store(true);
        shared.pictures.StartSerial(serial);
        media::QueuedPicture first;
        first.pts_us = 1000000;
        first.duration_us = 40000;
        first.serial = serial;
        shared.pictures.Push(first);
    };
    shared.pictures.StartSerial(1);
    shared.seeking.store(false);
    shared.playing.store(true);
    shared.clock.Set(10000000);
    shared.clock.SetPaused(false);
    media::Presenter presenter(shared);
    std::thread thread([&presenter] { presenter.Run(); });
    const auto stop = qScopeGuard([&] {
        shared.abort.store(true);
        shared.pictures.Abort();
        thread.join();
    });

    constexpr int kRounds = 15;
    for (int round = 0; round < kRounds; ++round) {
        const int serial = round + 2;
        seekToStart.store(serial);
        QTRY_VERIFY_WITH_TIMEOUT(log.Count() > 0, 20000);
        const std::vector<ShownPicture> shown = log.Take();
        QVERIFY2(shown.front().endsSeek, qPrintable(QString("round %1: shown while the seek ran").arg(round)));
        QCOMPARE(shown.front().serial, serial);
        // Keep the clock ahead of the next round's picture.
        QTRY_VERIFY(!shared.seeking.load());
        shared.clock.Set(10000000);
    }
}

void PlaybackSessionTest::backwardSeeksWhilePlayingShowOnlyTheirOwnFrames()
{
    ClipOptions options;
    options.fps = kFps;
    options.seconds = kSeconds;
    options.keyframeInterval = kFps;
    options.sound = true;
    QString error;
    const QString path = clips_.Clip("race.mp4", options, error);
    QVERIFY2(!path.isEmpty(), qPrintable(error));

    media::EngineEventQueue events(nullptr);
    media::PlaybackSession session(events);
    ShownLog log;
    session.ObserveShown([&log](const media::QueuedPicture& picture, int serial, bool endsSeek) {
        log.Note(picture, serial, endsSeek);
    });
    std::string openError;
    QVERIFY2(session.Open(path.toStdString(), media::OpenOptions{}, openError), openError.c_str());
    session.Announce(false);

    // Backward seeks into pictures that are being decoded and shown, each
    // after the player has played on a little.
    constexpr int kSeeks = 60;
    for (int i = 0; i < kSeeks; ++i) {
        log.Take();
        const qint64 target_ms = 1000 + (i * 137) % 1500;
        session.Seek(target_ms * 1000, true);
        QTRY_VERIFY(session.Position_us() > target_ms * 1000 + 80000);
        const std::vector<ShownPicture> shown = log.Take();
        QVERIFY(!shown.empty());
        // The player plays on between the last look and the seek request:
        // pictures of the serial before the seek may lead the log.
        const int seekSerial = shown.back().serial;
        const int frame = FrameIndexAt(target_ms, kFps, kFps * kSeconds);
        bool seekEnded = false;
        int lastIndex = -1;
        for (const ShownPicture& s : shown) {
            QCOMPARE(s.serial, s.currentSerial);
            if (s.serial < seekSerial && !seekEnded)
                continue;
            const int index = ReadFrameIndex(media::CopyToImage(s.picture));
            QCOMPARE(index, static_cast<int>(s.pts_us * kFps / 1000000));
            if (!seekEnded) {
                // Nothing of the seek's serial before the seek's own picture.
                QVERIFY2(s.endsSeek, qPrintable(QString("seek %1 to %2 ms showed frame %3 before it ended")
                                                     .arg(i)
                                                     .arg(target_ms)
                                                     .arg(index)));
                QCOMPARE(index, frame);
                seekEnded = true;
            } else {
                QVERIFY(!s.endsSeek);
                QVERIFY(index > lastIndex);
            }
            lastIndex = index;
        }
        QVERIFY(seekEnded);
    }
}

void PlaybackSessionTest::soundStopsAtTheEnd()
{
    // Sound two seconds longer than the picture.
    QTemporaryDir dir;
    const QString path = dir.filePath("longsound.mp4");
    const QString made = testsupport::RunFfmpeg(
        {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
         "nullsrc=s=64x48:r=25:d=1," + testsupport::FrameIndexPattern(), "-f", "lavfi", "-i",
         "sine=frequency=440:sample_rate=44100:duration=3", "-c:v", "libx264", "-preset", "ultrafast",
         "-pix_fmt", "yuv420p", "-c:a", "aac", path});
    QVERIFY2(made.isEmpty(), qPrintable(made));

    media::EngineEventQueue events(nullptr);
    media::PlaybackSession session(events);
    std::string error;
    QVERIFY2(session.Open(path.toStdString(), media::OpenOptions{}, error), error.c_str());
    if (!session.SoundPlays())
        QSKIP("no sound device, not even SDL's dummy one");
    session.Announce(false);
    QTRY_COMPARE_WITH_TIMEOUT(session.State(), PlayerState::Ended, 20000);
    QVERIFY(session.SoundBytesPlayed() > 0);

    // A callback that was under way when the end came may still count.
    const qint64 callbacks = session.SoundCallbacks();
    QTRY_VERIFY(session.SoundCallbacks() >= callbacks + 2);
    const qint64 played = session.SoundBytesPlayed();
    QTRY_VERIFY_WITH_TIMEOUT(session.SoundCallbacks() >= callbacks + 12, 20000);
    QCOMPARE(session.SoundBytesPlayed(), played);
    QCOMPARE(session.Position_us(), qint64(1000000));
}

void PlaybackSessionTest::aNewPositionReplacesOneStillWaiting()
{
    media::EngineEventQueue events(nullptr);
    EngineEvent position;
    position.kind = EngineEvent::Kind::Position;
    EngineEvent state;
    state.kind = EngineEvent::Kind::State;
    state.state = PlayerState::Playing;
    position.position_us = 0;  // the opening's
    events.Post(position);
    events.Post(state);
    position.position_us = 2500000;  // where a seek landed
    events.Post(position);
    const std::vector<EngineEvent> taken = events.Take();
    QCOMPARE(taken.size(), std::size_t(2));
    QCOMPARE(taken[0].kind, EngineEvent::Kind::State);
    QCOMPARE(taken[1].kind, EngineEvent::Kind::Position);
    QCOMPARE(taken[1].position_us, qint64(2500000));
}

void PlaybackSessionTest::aFailureTellsItsText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("told");
    QTest::newRow("with a reason") << "Cannot convert a picture: Invalid argument"
                                   << "Cannot convert a picture: Invalid argument";
    QTest::newRow("without") << "" << "Playback failed";
}

void PlaybackSessionTest::aFailureTellsItsText()
{
    QFETCH(QString, message);
    QFETCH(QString, told);
    media::EngineEventQueue events(nullptr);
    media::PlaybackShared shared(events);
    shared.announced.store(true);
    shared.Fail(message.toStdString());
    const std::vector<EngineEvent> taken = events.Take();
    QCOMPARE(taken.size(), std::size_t(1));
    QCOMPARE(taken[0].kind, EngineEvent::Kind::Error);
    QCOMPARE(QString::fromStdString(taken[0].message), told);
    QCOMPARE(QString::fromStdString(shared.fatalError), told);
}

QTEST_GUILESS_MAIN(PlaybackSessionTest)
#include "PlaybackSessionTest.moc"
