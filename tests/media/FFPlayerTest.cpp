// reclip's player through its run-time module: loading from the LibAV folder
// (and failing with the loader's reason), the events in order on the UI
// thread, seeking, pause and stop, the picture in the program's panel, the
// filter text of the next Open and the live cells it reads.
#include <algorithm>

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <cstdint>

#include "MediaClip.h"
#include "media/ffplayer/TFFPlayer.h"

using media::TFFPlayer;
using media::TPlayState;
using testsupport::ClipOptions;
using testsupport::ReadFrameIndex;

Q_DECLARE_METATYPE(media::TPlayState)

namespace {

constexpr qint64 kClip_us = 2000 * 1000;

// Collects the events of one player.
struct Events {
    explicit Events(TFFPlayer& player)
    {
        QObject::connect(&player, &TFFPlayer::OnFileOpen, [this](qint64 d, int fw, int fh, int sw, int sh) {
            Note();
            opens.append({d, fw, fh, sw, sh});
        });
        QObject::connect(&player, &TFFPlayer::OnPosition, [this](qint64 pts) {
            Note();
            positions.append(pts);
        });
        QObject::connect(&player, &TFFPlayer::OnState, [this](TPlayState state) {
            Note();
            states.append(state);
        });
    }
    void Note()
    {
        if (QThread::currentThread() != qApp->thread())
            offUiThread = true;
    }
    QList<QList<qint64>> opens;
    QList<qint64> positions;
    QList<TPlayState> states;
    bool offUiThread = false;
};

QString LibAvFolder() { return QStringLiteral(VANTOREL_LIBAV_DIR); }

QString CellNumber(const std::atomic<std::int32_t>& cell)
{
    return QString::number(reinterpret_cast<std::uintptr_t>(&cell));
}

} // namespace

class FFPlayerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void loadFailsWithTheLoadersReasonAndTriesAgain();
    void opensPlaysAndTellsTheStatesInOrder();
    void seeksWaitingAndTogglesPause();
    void stopReleasesThePictureAndKeepsTheName();
    void pictureCoversTheScreenUnderItsChildren();
    void badFileFailsAndThePlayerStaysUsable();
    void videoFiltersApplyToTheNextOpen();
    void liveCellsChangeThePictureWithoutReopening();

private:
    QTemporaryDir dir_;
    QString clip_;
};

void FFPlayerTest::initTestCase()
{
    qRegisterMetaType<media::TPlayState>();
    clip_ = dir_.filePath("clip.mp4");
    ClipOptions options;
    options.sound = true;
    const QString error = testsupport::MakeClip(clip_, options);
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void FFPlayerTest::loadFailsWithTheLoadersReasonAndTriesAgain()
{
    TFFPlayer player;
    QVERIFY(!player.AVLibLoaded());
    QWidget screen;
    QVERIFY(!player.Open(clip_, &screen, false));
    QVERIFY(!player.LastErrMsg().isEmpty());

    const QString missing = dir_.filePath("no-such-folder/LibAV");
    QVERIFY(!player.LoadAVLib(missing, true));
    QVERIFY2(player.LastErrMsg().contains("No such file or directory"), qPrintable(player.LastErrMsg()));
    QVERIFY(!player.AVLibLoaded());
    QVERIFY(!player.SDLLibLoaded());
    QVERIFY(!player.LoadSDLLib(missing, "SDL.dll"));

    QVERIFY(QDir(dir_.path()).mkpath("EmptyLibAV"));
    QVERIFY(!player.LoadAVLib(dir_.filePath("EmptyLibAV"), true));
    QVERIFY(!player.LastErrMsg().isEmpty());

    QVERIFY2(player.LoadAVLib(LibAvFolder(), true), qPrintable(player.LastErrMsg()));
    QVERIFY(player.AVLibLoaded());
    QVERIFY(player.SDLLibLoaded());
    QVERIFY(player.LoadSDLLib(LibAvFolder(), "SDL.dll"));

    // Loaded once per process: another player finds it loaded.
    TFFPlayer other;
    QVERIFY(other.AVLibLoaded());
}

void FFPlayerTest::opensPlaysAndTellsTheStatesInOrder()
{
    TFFPlayer player;
    Events events(player);
    QWidget screen;
    screen.resize(421, 295);
    screen.show();
    QVERIFY2(player.Open(clip_, &screen, false), qPrintable(player.LastErrMsg()));
    QTRY_COMPARE(events.opens.size(), 1);
    // Length, frame size, and the picture fitted into the 421 x 295 panel.
    QCOMPARE(events.opens.front(), (QList<qint64>{kClip_us, 160, 120, 393, 295}));
    QCOMPARE(player.FileName(), clip_);
    QTRY_COMPARE(events.states, QList<TPlayState>{media::psPlay});
    QCOMPARE(player.PlayState(), media::psPlay);

    QTRY_VERIFY(!events.positions.isEmpty() && events.positions.back() >= 300 * 1000);
    player.Pause();
    QVERIFY(player.Paused());
    QCOMPARE(player.PlayState(), media::psPause);
    player.Resume();
    QVERIFY(!player.Paused());
    QCOMPARE(player.PlayState(), media::psResume);
    QTRY_VERIFY_WITH_TIMEOUT(events.states.contains(media::psEnd), 6000);
    QCOMPARE(events.states, (QList<TPlayState>{media::psPlay, media::psPause, media::psResume, media::psEnd}));
    QCOMPARE(events.positions.back(), kClip_us);
    // Positions along the way, never going back (their pace is measured
    // where tests run alone).
    QVERIFY(events.positions.size() >= 3);
    QVERIFY(std::is_sorted(events.positions.begin(), events.positions.end()));
    QVERIFY(events.positions.front() < kClip_us);
    QVERIFY(!events.offUiThread);
}

void FFPlayerTest::seeksWaitingAndTogglesPause()
{
    TFFPlayer player;
    Events events(player);
    QWidget screen;
    QVERIFY(player.Open(clip_, &screen, true));
    QTRY_COMPARE(events.states, QList<TPlayState>{media::psPause});
    player.Seek(1000 * 1000, 0, true);
    QVERIFY(!player.Seeking());
    QCOMPARE(ReadFrameIndex(player.CurrentFrame()), 25);
    QTRY_VERIFY(!events.positions.isEmpty() && events.positions.back() == 1000 * 1000);
    QVERIFY(player.Paused());

    player.Seek(1500 * 1000, 0, false);
    QTRY_VERIFY(!player.Seeking());
    QCOMPARE(ReadFrameIndex(player.CurrentFrame()), 37);

    player.TogglePause();
    QVERIFY(!player.Paused());
    player.TogglePause();
    QVERIFY(player.Paused());
}

void FFPlayerTest::stopReleasesThePictureAndKeepsTheName()
{
    TFFPlayer player;
    Events events(player);
    QWidget screen;
    QVERIFY(player.Open(clip_, &screen, false));
    QTRY_VERIFY(!player.CurrentFrame().isNull());
    player.Stop(true);
    QCOMPARE(player.PlayState(), media::psStop);
    QTRY_VERIFY(!events.states.isEmpty() && events.states.back() == media::psStop);
    QVERIFY(player.CurrentFrame().isNull());
    // A conversion started after a stop still finds the file's name.
    QCOMPARE(player.FileName(), clip_);
    // Opening again plays from the start.
    QVERIFY(player.Open(clip_, &screen, true));
    QCOMPARE(ReadFrameIndex(player.CurrentFrame()), 0);
}

void FFPlayerTest::pictureCoversTheScreenUnderItsChildren()
{
    TFFPlayer player;
    QWidget screen;
    screen.resize(300, 100);
    auto* handle = new QWidget(&screen);  // stands for a crop handle
    handle->setGeometry(0, 0, 10, 10);
    screen.show();
    QVERIFY(player.Open(clip_, &screen, true));
    QTRY_COMPARE(screen.children().size(), 2);
    auto* picture = qobject_cast<QWidget*>(screen.children().front() == handle ? screen.children().back()
                                                                              : screen.children().front());
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), screen.rect());
    // Lowest in the stacking order: the handle stays visible over it.
    QCOMPARE(screen.children().front(), picture);
    QVERIFY(picture->testAttribute(Qt::WA_TransparentForMouseEvents));
    screen.resize(400, 300);
    QTRY_COMPARE(picture->geometry(), screen.rect());

    // Fitted and centred on black: 160 x 120 in 400 x 300 fills it; in
    // 300 x 100 it is 133 x 100 centred.
    screen.resize(300, 100);
    QTRY_COMPARE(picture->geometry(), screen.rect());
    const QImage painted = picture->grab().toImage();
    QCOMPARE(qGray(painted.pixel(5, 50)), 0);
    QCOMPARE(qGray(painted.pixel(295, 50)), 0);
    QVERIFY(qGray(painted.pixel(150, 50)) < 40);  // frame 0: all cells black, yet inside the picture
}

void FFPlayerTest::badFileFailsAndThePlayerStaysUsable()
{
    TFFPlayer player;
    QWidget screen;
    QVERIFY(!player.Open(dir_.filePath("missing.mp4"), &screen, false));
    QVERIFY2(player.LastErrMsg().contains("does not exist"), qPrintable(player.LastErrMsg()));
    QCOMPARE(player.PlayState(), media::psStop);
    QVERIFY(player.Open(clip_, &screen, true));
    QVERIFY(player.LastErrMsg().isEmpty());
    QCOMPARE(player.PlayState(), media::psPause);
}

void FFPlayerTest::videoFiltersApplyToTheNextOpen()
{
    TFFPlayer player;
    Events events(player);
    QWidget screen;
    QVERIFY(player.Open(clip_, &screen, true));
    player.SetVideoFilters("crop=80:60:0:0");
    QCOMPARE(player.CurrentFrame().size(), QSize(160, 120));  // not the file already open
    QVERIFY(player.Open(clip_, &screen, true));
    QCOMPARE(player.CurrentFrame().size(), QSize(80, 60));
    // The second opening is told (the first may be gone with its file).
    QTRY_VERIFY(!events.opens.isEmpty() && events.opens.back()[1] == 80);
    QCOMPARE(events.opens.back()[2], 60);
}

void FFPlayerTest::liveCellsChangeThePictureWithoutReopening()
{
    TFFPlayer player;
    QWidget screen;
    // The four cells of the preview: brightness, contrast, hue, saturation.
    std::atomic<std::int32_t> brightness{0};
    std::atomic<std::int32_t> contrast{0};
    std::atomic<std::int32_t> hue{0};
    std::atomic<std::int32_t> saturation{0};
    for (auto* cell : {&brightness, &contrast, &hue, &saturation})
        QVERIFY(player.RegisterLiveCell(cell));
    player.SetVideoFilters(QString("nativeeq=%1:%2:%3:%4, nativehue=%5:%6:%7:%8")
                               .arg(0)
                               .arg(0)
                               .arg(CellNumber(brightness), CellNumber(contrast))
                               .arg(0)
                               .arg(0)
                               .arg(CellNumber(hue), CellNumber(saturation)));
    QVERIFY2(player.Open(clip_, &screen, true), qPrintable(player.LastErrMsg()));
    player.Seek(1000 * 1000, 0, true);  // frame 25: cell 0 white
    QImage picture = player.CurrentFrame();
    QCOMPARE(ReadFrameIndex(picture), 25);
    QVERIFY(qGray(picture.pixel(10, 30)) > 200);

    brightness = -100;  // every sample to black
    player.Seek(1080 * 1000, 0, true);  // frame 27: cell 0 white without the filter
    picture = player.CurrentFrame();
    QVERIFY2(qGray(picture.pixel(10, 30)) < 30, qPrintable(QString::number(qGray(picture.pixel(10, 30)))));

    player.Stop(true);
    for (auto* cell : {&brightness, &contrast, &hue, &saturation})
        player.UnregisterLiveCell(cell);
    // A text naming cells that are gone is refused, with a reason.
    QVERIFY(!player.Open(clip_, &screen, true));
    QVERIFY(!player.LastErrMsg().isEmpty());
    player.SetVideoFilters(QString());
}

QTEST_MAIN(FFPlayerTest)
#include "FFPlayerTest.moc"
