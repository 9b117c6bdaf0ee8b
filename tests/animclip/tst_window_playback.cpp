// Playing a video in animclip's main window: the playback commands and the
// play state they set, stepping, the clip bounds, the track bar and the
// 50 ms tick with its clip loop. Every picture of the clips carries its own
// frame number, so a test can tell which frame the player shows.
#include "AnimclipWindowFixture.h"

#include "media/vfplayer/TVFMediaPlayer.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>
#include <QTimer>

#include <algorithm>

using animclip::TForm1;
using animtest::WindowUnderTest;
using testsupport::ClipOptions;
using testsupport::FrameIndexAt;
using testsupport::ReadFrameIndex;

namespace {

// The clip made in initTestCase uses both constants: 25 fps for 4 s gives 100 frames. FrameIndexAt
// takes the same pair to work out which frame a given time should show.
constexpr int kFps = 25;
constexpr int kFrames = 100; // 4 s

// Reads the frame number painted into the player's current picture. If the player has no current
// frame it returns -1, which matches no real index, so any comparison with an expected frame
// fails.
int ShownFrame(const WindowUnderTest& window)
{
    QImage picture;
    if (!window->MediaPlayer1()->Frame_GetCurrent(picture)) {
        return -1;
    }
    return ReadFrameIndex(picture);
}

// Lists the first argument of each SeekRequested emission the spy recorded, in the order they
// came. A test can then compare the whole sequence of seek targets in one check, for example
// {2000, 3000}.
QList<int> Seeks(const QSignalSpy& spy)
{
    QList<int> targets;
    for (const QList<QVariant>& call : spy) {
        targets << call.front().toInt();
    }
    return targets;
}

// Whether the player's position stays where it is for a while.
bool StandsStill(const WindowUnderTest& window)
{
    // A 200 ms wait spans five frames at 25 fps, so a player that is still running would show a
    // different position afterwards.
    const int before = window.Position_ms();
    QTest::qWait(200);
    return window.Position_ms() == before;
}

} // namespace

// Each slot builds its own WindowUnderTest, so no window state carries from one test to the next.
// Only the clip made once in initTestCase is shared.
class WindowPlaybackTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void commandsSetThePlayState();
    void stepBackNearTheStartPassesTheNegativeTime();
    void stepsLandOnTheirFrames_data();
    void stepsLandOnTheirFrames();
    void stepWhilePlayingEndsPaused();
    void stepAskedDuringAStepIsDropped();
    void clipBoundsFromThePosition();
    void typedTimesKeepTheClipOrdered_data();
    void typedTimesKeepTheClipOrdered();
    void timeEditIsBoldWhileItsButtonIsHeld();
    void tickMovesTheBarWithoutSeeking();
    void barMovedByTheUserSeeksWholeSeconds();
    void clipPlaysInALoop();
    void tickAtTheClipEnd();
    void tickLetThroughInsideATickDoesNothing();

private:
    animtest::ClipShelf clips_;
    QString clip_; // 160 x 120, 25 fps, 4 s
};

void WindowPlaybackTest::initTestCase()
{
    QString error;
    ClipOptions options;
    options.fps = kFps;
    // This comes to 4 seconds. The key frame interval of 25 frames at 25 fps puts a key frame at
    // each whole second, so the steps below must land on exact frames that lie between key frames.
    options.seconds = kFrames / kFps;
    options.keyframeInterval = 25;
    clip_ = clips_.Clip(QStringLiteral("frames.mp4"), options, error);
    // A failure here aborts every test in the class and prints the clip maker's error.
    QVERIFY2(!clip_.isEmpty(), qPrintable(error));
}

void WindowPlaybackTest::commandsSetThePlayState()
{
    WindowUnderTest window;
    window.Open(clip_);
    window.NewLines();
    // Reads PlayState fresh on each call. Below, 1 means playing and 2 means paused or stopped.
    const auto playState = [&window] { return int(window->State().PlayState); };

    // The menu's Play right after Open starts the player: the state said stopped.
    window.Trigger("Play1");
    QCOMPARE(playState(), 1);
    QVERIFY(window.WaitForPlayback(200));
    QVERIFY(window->PlayButton()->isVisible()); // the menu leaves the buttons alone

    window.Trigger("Pause1");
    QCOMPARE(playState(), 2);
    QVERIFY(StandsStill(window));
    // Pausing a second time leaves the state at 2, yet the log still records both clicks (see the
    // expected lines).
    window.Trigger("Pause1");
    QCOMPARE(playState(), 2);

    // The buttons, unlike the menu, swap the visibility of Play and Pause.
    window.Click("PlayButton");
    QCOMPARE(playState(), 1);
    QVERIFY(!window->PlayButton()->isVisible());
    QVERIFY(window->PauseButton()->isVisible());
    QVERIFY(window.WaitForPlayback(200));

    window.Click("PauseButton");
    QCOMPARE(playState(), 2);
    QVERIFY(window->PlayButton()->isVisible());
    QVERIFY(!window->PauseButton()->isVisible());
    QVERIFY(StandsStill(window));

    // Play Clip sets ClipMode as well as starting playback.
    window.Click("playtrimmedbutton");
    QCOMPARE(playState(), 1);
    QVERIFY(window->State().ClipMode);
    QVERIFY(window->PauseButton()->isVisible());
    QVERIFY(window.WaitForPlayback(200));

    window.Trigger("Stop1");
    QCOMPARE(playState(), 2);
    QVERIFY(window->State().ClipMode); // Stop leaves it
    QCOMPARE(window.Position_ms(), 0);
    QCOMPARE(ShownFrame(window), 0);
    QCOMPARE(window->VideoTrackBar()->value(), 0);
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Ready to convert"));
    QVERIFY(window->PlayButton()->isVisible());
    QVERIFY(StandsStill(window));

    // A plain Play clears the ClipMode that Stop left in place.
    window.Click("PlayButton");
    QVERIFY(!window->State().ClipMode);

    // The menu logs "Play is clicked." while the button logs "Play clicked.". The exact strings
    // therefore show which source ran each command, in order.
    QCOMPARE(window.NewLines(),
             (QStringList{" ---> Play is clicked.", " ---> Pause is clicked.", " ---> Pause is clicked.",
                          " ---> Play clicked.", " ---> Pause clicked.", " ---> Play Clip is clicked.",
                          " ---> Stop is clicked.", " ---> Play clicked."}));
}

void WindowPlaybackTest::stepBackNearTheStartPassesTheNegativeTime()
{
    WindowUnderTest window;
    window.Open(clip_);
    // 500 ms is less than one step from the start, so a 1 s step back asks for a time below zero.
    window->MediaPlayer1()->Position_Set_Time(500);
    // The spy is attached after Open and the positioning, so it records only the step's own seek.
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);

    window.Click("spSkinButton1");

    // The signal carries the unclamped 500 - 1000 = -500, yet the player shows frame 0 at position
    // 0. The step leaves the window paused with StepBusy cleared.
    QCOMPARE(Seeks(seeks), QList<int>{-500});
    QCOMPARE(ShownFrame(window), 0);
    QCOMPARE(window.Position_ms(), 0);
    QCOMPARE(int(window->State().PlayState), 2);
    QVERIFY(window->PlayButton()->isVisible());
    QVERIFY(!window->PauseButton()->isVisible());
    QVERIFY(!window->State().StepBusy);
}

void WindowPlaybackTest::stepsLandOnTheirFrames_data()
{
    // Each row names a step button, its signed step in milliseconds and the log line it writes.
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("step_ms");
    QTest::addColumn<QString>("line");
    QTest::newRow("1 s back") << "spSkinButton1" << -1000 << " ---> 1 sec. left clicked.";
    QTest::newRow("0.1 s back") << "spSkinButton2" << -100 << " ---> 0.1 sec. left clicked.";
    QTest::newRow("0.1 s on") << "spSkinButton3" << 100 << " ---> 0.1 sec. right clicked.";
    QTest::newRow("1 s on") << "spSkinButton4" << 1000 << " ---> 1 sec. right clicked.";
}

void WindowPlaybackTest::stepsLandOnTheirFrames()
{
    QFETCH(QString, button);
    QFETCH(int, step_ms);
    QFETCH(QString, line);
    WindowUnderTest window;
    window.Open(clip_);
    window->MediaPlayer1()->Position_Set_Time(2000);
    window.NewLines();

    // Two rounds, each from the position the previous step left. For "0.1 s back" the targets are
    // 1900 and then 1800.
    for (int time = 2000 + step_ms, round = 0; round < 2; ++round, time += step_ms) {
        window.Click(button.toLatin1().constData());
        QCOMPARE(window.Position_ms(), time);
        QCOMPARE(ShownFrame(window), FrameIndexAt(time, kFps, kFrames));
    }
    QCOMPARE(window.NewLines(), (QStringList{line, line}));
}

void WindowPlaybackTest::stepWhilePlayingEndsPaused()
{
    WindowUnderTest window;
    window.Open(clip_);
    window.Click("PlayButton");
    QVERIFY(window.WaitForPlayback(400));
    // The spy starts after playback is under way, so the only seek it sees is the step's.
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);

    window.Click("spSkinButton3");

    QCOMPARE(seeks.count(), 1);
    // Playback moves on until the click, so the target is read from the signal rather than
    // predicted. It is then checked against the frame shown.
    const int target = seeks.front().front().toInt();
    QCOMPARE(int(window->State().PlayState), 2);
    QVERIFY(window->PlayButton()->isVisible());
    QVERIFY(!window->PauseButton()->isVisible());
    QVERIFY(StandsStill(window));
    QCOMPARE(ShownFrame(window), FrameIndexAt(target, kFps, kFrames));
}

void WindowPlaybackTest::stepAskedDuringAStepIsDropped()
{
    WindowUnderTest window;
    window.Open(clip_);
    window->MediaPlayer1()->Position_Set_Time(1000);
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);
    // A second step asked for while the first one runs, as a click let
    // through during the seek would.
    bool asked = false;
    // With a default connection in one thread, this lambda runs inside the first step's
    // SeekRequested emission, after the spy has recorded it. It calls PlayerStep while the first
    // step is still under way.
    connect(window.get(), &TForm1::SeekRequested, window.get(), [&] {
        if (!asked) {
            asked = true;
            window->PlayerStep(1000);
        }
    });

    window.Click("spSkinButton3");

    QVERIFY(asked);
    // Only 1100 appears: the inner 1000 ms request was dropped, not queued. The busy mark is
    // cleared afterwards, so the next click steps on from 1100 to 1200.
    QCOMPARE(Seeks(seeks), QList<int>{1100});
    QVERIFY(!window->State().StepBusy);
    window.Click("spSkinButton3");
    QCOMPARE(Seeks(seeks), (QList<int>{1100, 1200}));
}

void WindowPlaybackTest::clipBoundsFromThePosition()
{
    WindowUnderTest window;
    window.Open(clip_);
    window.NewLines();
    // Moves the player, clicks the Set Start or Set End button, and returns the resulting bounds
    // as (start, end).
    const auto setAt = [&window](int time_ms, const char* button) {
        window->MediaPlayer1()->Position_Set_Time(time_ms);
        window.Click(button);
        return std::pair(window->State().ClipStart, window->State().ClipEnd);
    };

    QCOMPARE(setAt(1000, "trimleftbutton"), std::pair(1000, 4000));
    QCOMPARE(window->TimeStart()->text(), QStringLiteral("00:00:01"));
    QCOMPARE(setAt(3000, "trimrightbutton"), std::pair(1000, 3000));
    QCOMPARE(window->TimeEnd()->text(), QStringLiteral("00:00:03"));
    // A bound that reaches or crosses the other pulls it along.
    QCOMPARE(setAt(3520, "trimleftbutton"), std::pair(3520, 3520));
    // The end became 3520, but the field shows whole seconds, so it still reads 00:00:03.
    QCOMPARE(window->TimeEnd()->text(), QStringLiteral("00:00:03"));
    QCOMPARE(setAt(500, "trimrightbutton"), std::pair(500, 500));
    QCOMPARE(window->TimeStart()->text(), QStringLiteral("00:00:00"));
    // Setting the start exactly on the end leaves both at 500; equal bounds are accepted.
    QCOMPARE(setAt(500, "trimleftbutton"), std::pair(500, 500));
    // Setting an end beyond the start moves only the end.
    QCOMPARE(setAt(2000, "trimrightbutton"), std::pair(500, 2000));

    QCOMPARE(window.NewLines(),
             (QStringList{" ---> Set Start clicked.", " ---> Set End is clicked.", " ---> Set Start clicked.",
                          " ---> Set End is clicked.", " ---> Set Start clicked.", " ---> Set End is clicked."}));
}

void WindowPlaybackTest::typedTimesKeepTheClipOrdered_data()
{
    QTest::addColumn<int>("clipStart");
    QTest::addColumn<bool>("intoEnd"); // typed into TimeEnd, else TimeStart
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("newStart");
    QTest::addColumn<int>("newEnd");
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<bool>("refused");
    QTest::newRow("start inside") << 0 << false << "00:00:02" << 2000 << 4000 << "00:00:02" << "00:00:04" << false;
    QTest::newRow("start past the end") << 0 << false << "00:00:05" << 5000 << 5000 << "00:00:05" << "00:00:05"
                                        << false;
    QTest::newRow("end inside") << 0 << true << "00:00:03" << 0 << 3000 << "00:00:00" << "00:00:03" << false;
    // The typed end may exceed the 4 s video; 3610000 ms is kept unclamped.
    QTest::newRow("end past the length") << 0 << true << "01:00:10" << 0 << 3610000 << "00:00:00" << "01:00:10"
                                         << false;
    // An end before the start pulls the start down to it, as the Set buttons do.
    QTest::newRow("end before the start") << 2000 << true << "00:00:01" << 1000 << 1000 << "00:00:01" << "00:00:01"
                                          << false;
    QTest::newRow("end on the start") << 2000 << true << "00:00:02" << 2000 << 2000 << "00:00:02" << "00:00:02"
                                      << false;
    // Hour 25 and minute 75 are refused. The bounds stay unchanged, the edited field keeps the
    // typed text, and the other field shows its old value (00:00:01 for a start of 1000).
    QTest::newRow("start no time of day") << 1000 << false << "25:00:00" << 1000 << 4000 << "25:00:00"
                                          << "00:00:04" << true;
    QTest::newRow("end no time of day") << 1000 << true << "00:75:00" << 1000 << 4000 << "00:00:01" << "00:75:00"
                                        << true;
}

void WindowPlaybackTest::typedTimesKeepTheClipOrdered()
{
    QFETCH(int, clipStart);
    QFETCH(bool, intoEnd);
    QFETCH(QString, typed);
    QFETCH(int, newStart);
    QFETCH(int, newEnd);
    QFETCH(QString, startText);
    QFETCH(QString, endText);
    QFETCH(bool, refused);
    WindowUnderTest window;
    window.Open(clip_);
    window->SetClipStart(clipStart);
    window.NewLines();
    QLineEdit* edit = intoEnd ? window->TimeEnd() : window->TimeStart();

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString(typed).remove(u':'));
    QCOMPARE(edit->text(), typed);
    QTest::keyClick(edit, Qt::Key_Return);

    QCOMPARE(window->State().ClipStart, newStart);
    QCOMPARE(window->State().ClipEnd, newEnd);
    QCOMPARE(window->TimeStart()->text(), startText);
    QCOMPARE(window->TimeEnd()->text(), endText);
    QStringList lines = window.NewLines();
    QCOMPARE(lines.value(0), intoEnd ? QStringLiteral(" ---> Pressed Enter on Movie End Time (Input Settings).")
                                     : QStringLiteral(" ---> Pressed Enter on Movie Start Time (Input Settings)."));
    // A refused time adds a second log line and exactly one message. An accepted time writes the
    // Enter line alone.
    QCOMPARE(lines.size(), refused ? 2 : 1);
    QCOMPARE(window.dialogs().Messages().size(), std::size_t(refused ? 1 : 0));
    if (refused) {
        QCOMPARE(lines[1], QStringLiteral(" ---> '") + typed + QStringLiteral("' is not a valid time."));
        QVERIFY(window.dialogs().Messages().front().text.startsWith(u'\'' + typed + u'\''));
    }
    QVERIFY(window.dialogs().Modals().empty()); // no error report closes the program
}

void WindowPlaybackTest::timeEditIsBoldWhileItsButtonIsHeld()
{
    WindowUnderTest window;
    window.Open(clip_);
    // Presses and releases the mouse on one Set button. Its own time field must be bold only while
    // the button is held, and the other field must never be.
    const auto hold = [&window](const char* button, QLineEdit* edit, QLineEdit* other) {
        auto* pressed = window->findChild<QPushButton*>(QLatin1String(button));
        QTest::mousePress(pressed, Qt::LeftButton);
        QVERIFY(edit->font().bold());
        QVERIFY(!other->font().bold());
        QTest::mouseRelease(pressed, Qt::LeftButton);
        QVERIFY(!edit->font().bold());
    };
    hold("trimleftbutton", window->TimeStart(), window->TimeEnd());
    hold("trimrightbutton", window->TimeEnd(), window->TimeStart());
}

void WindowPlaybackTest::tickMovesTheBarWithoutSeeking()
{
    WindowUnderTest window;
    window.Open(clip_);
    window.Click("PlayButton");
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);

    // A seek to the bar's whole second would throw playback back; it must
    // run on smoothly while the bar follows.
    int last = window.Position_ms();
    int barMoves = 0;
    int barBefore = window->VideoTrackBar()->value();
    // Polls every 15 ms until 2.7 s. Each sample must be no earlier than the last, and the bar
    // must change at least twice on the way.
    while (window.Position_ms() < 2700) {
        QTest::qWait(15);
        const int now = window.Position_ms();
        QVERIFY2(now >= last, qPrintable(QStringLiteral("position went back from %1 to %2").arg(last).arg(now)));
        last = now;
        if (window->VideoTrackBar()->value() != barBefore) {
            ++barMoves;
            barBefore = window->VideoTrackBar()->value();
        }
    }
    QCOMPARE(seeks.count(), 0);
    QVERIFY2(barMoves >= 2, qPrintable(QString::number(barMoves)));
    QVERIFY(window->VideoTrackBar()->value() >= 2);
    window.Click("PauseButton");
    // After Pause the status shows the bar's whole second over the length, for example
    // "00:00:02/00:00:04" when the bar is at 2. The retrying compare allows the label to change
    // after the click.
    QTRY_COMPARE(window->LabelStatus()->text(),
                 QStringLiteral("00:00:0%1/00:00:04").arg(window->VideoTrackBar()->value()));
}

void WindowPlaybackTest::barMovedByTheUserSeeksWholeSeconds()
{
    WindowUnderTest window;
    window.Open(clip_);
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);

    // The bar changed by code also seeks, which is the 2000 in the list. The Right key then adds
    // one second and seeks to 3000.
    window->VideoTrackBar()->setValue(2);
    window->VideoTrackBar()->setFocus();
    QTest::keyClick(window->VideoTrackBar(), Qt::Key_Right);

    QCOMPARE(Seeks(seeks), (QList<int>{2000, 3000}));
    QCOMPARE(window.Position_ms(), 3000);
    // 3000 ms at 25 fps is frame 75.
    QCOMPARE(ShownFrame(window), 75);
    QVERIFY(window.NewLines().size() == 2); // the open's lines only
}

void WindowPlaybackTest::clipPlaysInALoop()
{
    WindowUnderTest window;
    window.Open(clip_);
    window->SetClipStart(1000);
    window->SetClipEnd(1600);
    window.Click("playtrimmedbutton");

    // Polls every 5 ms for 2.2 s. A drop of more than 300 ms counts as a jump back to the clip
    // start. The clip is 600 ms long (1000 to 1600), so 2.2 s leaves room for three passes, and at
    // least two are required.
    int loops = 0;
    int highest = 0;
    int lowest = 1000000;
    int last = window.Position_ms();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 2200) {
        QTest::qWait(5);
        const int now = window.Position_ms();
        if (now + 300 < last) {
            ++loops;
        }
        highest = std::max(highest, now);
        lowest = std::min(lowest, now);
        last = now;
    }
    QVERIFY2(loops >= 2, qPrintable(QString::number(loops)));
    // 40 ms is one frame at 25 fps.
    QVERIFY2(lowest >= 1000 - 40, qPrintable(QString::number(lowest)));
    // The tick comes every 50 ms; allow for one frame and a late timer.
    QVERIFY2(highest <= 1600 + 50 + 100, qPrintable(QString::number(highest)));
    QCOMPARE(int(window->State().PlayState), 1);
}

void WindowPlaybackTest::tickAtTheClipEnd()
{
    WindowUnderTest window;
    window.Open(clip_);
    // With the timer stopped, each Timer3Timer call below is the only tick, and the test runs it
    // by hand.
    window->Timer3()->stop(); // the test ticks by hand
    window->SetClipStart(500);
    window->SetClipEnd(2000);
    window.Click("playtrimmedbutton");
    // The player is held at 2.5 s while the state still says playing.
    window->MediaPlayer1()->Pause();
    window->MediaPlayer1()->Position_Set_Time(2500);
    window.NewLines();
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);

    // 2500 ms is past ClipEnd (2000), so this tick sends the player back to ClipStart (500).
    window->Timer3Timer();

    // The bar shows 2.5 s as 2 (ties to even) without seeking there; the
    // clip starts over.
    QCOMPARE(window->VideoTrackBar()->value(), 2);
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("00:00:02/00:00:04"));
    QCOMPARE(Seeks(seeks), QList<int>{500});
    QCOMPARE(window.Position_ms(), 500);
    // Timer3Tag back at 0 shows the tick cleared its busy mark on the way out.
    QCOMPARE(window->Timer3Tag(), 0);

    // While recording (the frame timer runs, Stop stands in Start's place),
    // the clip end ends the recording instead: the player goes back to the
    // video's start and the frames (none here) are assembled.
    window->MediaPlayer1()->Position_Set_Time(2000);
    // Clearing the spy leaves only the recording case's seek to check.
    seeks.clear();
    window->StopConvertButton()->show();
    // Showing the Stop button and starting the frame timer by hand puts the window in the
    // recording state without recording anything.
    window->Timer1()->start();
    window->Timer3Timer();
    QVERIFY(!window->Timer1()->isActive());
    QVERIFY(!window->StopConvertButton()->isVisible());
    QCOMPARE(window.NewLines(), (QStringList{" ---> Stop is clicked.", " ---> Stop is clicked.",
                                             "Stop recording. Convert bitmaps to GIF",
                                             "Stop conversting. GIF complete."}));
    QCOMPARE(Seeks(seeks), QList<int>{0});
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Conversion done"));
    QCOMPARE(int(window->State().PlayState), 2);

    // Paused, the tick does nothing at all.
    window->MediaPlayer1()->Position_Set_Time(3000);
    seeks.clear();
    window->Timer3Timer();
    QCOMPARE(window->VideoTrackBar()->value(), 0);
    QCOMPARE(seeks.count(), 0);
    QVERIFY(window.NewLines().isEmpty());
    QCOMPARE(window->LabelStatus()->text(), QStringLiteral("Status: Conversion done"));
}

// A handler that lets messages through (the processing window, an error
// dialog) can let a tick run inside the tick. The inner one must neither act
// nor clear the outer one's busy mark, or the bar's own changes would seek.
void WindowPlaybackTest::tickLetThroughInsideATickDoesNothing()
{
    WindowUnderTest window;
    window.Open(clip_);
    window->Timer3()->stop(); // the test ticks by hand
    window->SetClipStart(500);
    window->SetClipEnd(2000);
    window.Click("playtrimmedbutton");
    window->MediaPlayer1()->Pause();
    window->MediaPlayer1()->Position_Set_Time(2500);
    QSignalSpy seeks(window.get(), &TForm1::SeekRequested);

    int markInside = -1;
    bool nested = false;
    // Runs inside the outer tick's seek emission. The nested flag stops the inner tick's own seek,
    // if any, from starting yet another tick.
    QObject::connect(window.get(), &TForm1::SeekRequested, window.get(), [&] {
        if (nested)
            return;
        nested = true;
        window->Timer3Timer();
        markInside = window->Timer3Tag();
    });
    window->Timer3Timer();

    // The mark read straight after the inner tick is still 1, so the inner tick left the outer
    // one's busy mark in place.
    QCOMPARE(markInside, 1);
    // One seek only: the outer tick's jump to ClipStart. The inner tick sought nothing.
    QCOMPARE(Seeks(seeks), QList<int>{500});
    // The outer tick clears the mark once it finishes.
    QCOMPARE(window->Timer3Tag(), 0);
}

QTEST_MAIN(WindowPlaybackTest)
#include "tst_window_playback.moc"
