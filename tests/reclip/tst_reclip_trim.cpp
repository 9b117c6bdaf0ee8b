// The trim range of reclip's window: the handles dragged with the mouse, Set
// start / Set end, the time fields, Play trimmed part looping, Reset, the
// position bar and the frame-step keys, on a clip whose frames carry their
// index.
#include "ReclipWindowFixture.h"

#include "cropeditor/CropField.h"
#include "shell/Round.h"
#include "shell/TimeText.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

#include <algorithm>

using reciptest::ClipShelf;
using reciptest::ReclipWindow;

namespace {

constexpr int kFps = 25;
constexpr int kFrames = 100; // 4 seconds
constexpr int kBarWidth = 433;
constexpr int kHandleTop = 377;

// The time a handle's left edge stands for: the bar in hundredths.
qint64 TimeAtLeft(qint64 duration_us, int left)
{
    return duration_us * shell::Round((left - 10) * 100.0 / kBarWidth) / 100;
}

int FrameAt(qint64 time_us)
{
    return testsupport::FrameIndexAt(time_us / 1000, kFps, kFrames);
}

// Where the handle places for the position bar at `value` (0..100).
int LeftOfBarValue(int value)
{
    return kBarWidth * value / 100 + 10;
}

void Enter(QLineEdit* field, const QString& text)
{
    field->setFocus();
    field->setText(text);
    QTest::keyClick(field, Qt::Key_Return);
}

// Moves the pressed mouse so that the handle's left edge would go by `dx`.
void DragBy(QWidget* handle, int dx)
{
    QTest::mouseMove(handle, QPoint(10 + dx, 5));
}

} // namespace

class ReclipTrimTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void draggingTheStartHandleTrimsToTheFramesReached();
    void draggingTheEndHandleNeverCrossesTheStart();
    void setStartAndSetEnd();
    void timeFields_data();
    void timeFields();
    void positionZeroMovesOnlyTheBar();
    void playTrimmedPartLoopsUntilAHandleIsPressed();
    void playTrimmedPartAfterStopReopensAtTheStart();
    void resetRestoresEverything();
    void draggingThePositionBarSeeks();
    void keysStepFramesAndSetTheRange();

private:
    // Pauses the player at `time_us` and waits for the window to see it.
    bool PauseAt(qint64 time_us);

    ClipShelf shelf_;
    QString clip_;
    std::unique_ptr<ReclipWindow> window_;
};

void ReclipTrimTest::initTestCase()
{
    testsupport::ClipOptions options;
    options.seconds = 4.0;
    options.sound = true;
    options.keyframeInterval = 10;
    QString error;
    clip_ = shelf_.Clip("four-seconds.mp4", options, error);
    QVERIFY2(!clip_.isEmpty(), qPrintable(error));
}

void ReclipTrimTest::init()
{
    window_ = std::make_unique<ReclipWindow>();
    QVERIFY(window_->OpenAndWait(clip_));
    QVERIFY(window_->PauseAndWait());
    window_->NewLines();
}

void ReclipTrimTest::cleanup()
{
    window_.reset();
}

bool ReclipTrimTest::PauseAt(qint64 time_us)
{
    ReclipWindow& window = *window_;
    if (!window.PauseAndWait()) {
        return false;
    }
    window->FFPlayer().Seek(time_us, 0, true);
    return window.WaitForFrame(FrameAt(time_us)) && QTest::qWaitFor([&] { return window->LastPTS() == time_us; });
}

// --- dragging ---------------------------------------------------------------

void ReclipTrimTest::draggingTheStartHandleTrimsToTheFramesReached()
{
    ReclipWindow& window = *window_;
    QLabel* handle = window->imgTrimLeft();
    const qint64 duration = window->FDuration();
    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(window.NewLines(), QStringList{"-> Trimming video"});
    QVERIFY(window->State().LeftLive);

    // While held, every move seeks and the position reached is the start.
    for (int step : {60, 45}) {
        const int left = handle->x() + step;
        DragBy(handle, step);
        QCOMPARE(handle->x(), left);
        const qint64 target = TimeAtLeft(duration, left);
        QVERIFY(window.WaitForFrame(FrameAt(target)));
        QTRY_COMPARE(window->TrimStart(), target);
        QCOMPARE(window->TimeStart()->text(), shell::Int64toTimeString(target));
    }
    // The line runs from the handle's middle + 6 to the other's middle - 6.
    QCOMPARE(window->TrimmedTimeLine()->x(), handle->x() + 10 + 6);
    QCOMPARE(window->TrimmedTimeLine()->width(), 443 + 10 - handle->x() - 16 - 6);

    // Dragged to 10 or less it stops at the last place it was allowed.
    const int before = handle->x();
    DragBy(handle, -(before - 10));
    QCOMPARE(handle->x(), before);
    DragBy(handle, -(before - 11));
    QCOMPARE(handle->x(), 11);

    // The release: the position the player reports next is the start, once.
    DragBy(handle, 200);
    const qint64 target = TimeAtLeft(duration, handle->x());
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(!window->State().LeftDragging);
    QTRY_VERIFY(!window->State().LeftLive);
    QVERIFY(!window->State().LeftOnce);
    const qint64 start = window->TrimStart();
    QVERIFY2(start >= target && start < target + 1000000, qPrintable(QString::number(start - target)));
    // Playback goes on from there; the start stays.
    QTRY_VERIFY(window->LastPTS() > start + 200000);
    QCOMPARE(window->TrimStart(), start);
    QCOMPARE(window->TrimEnd(), duration);
}

void ReclipTrimTest::draggingTheEndHandleNeverCrossesTheStart()
{
    ReclipWindow& window = *window_;
    QLabel* start = window->imgTrimLeft();
    QLabel* end = window->imgTrimRight();
    // The start handle at 100 first, by keyboard-free means: the start field.
    Enter(window->TimeStart(), QStringLiteral("00:00:01"));
    const int startLeft = start->x();
    QCOMPARE(startLeft, LeftOfBarValue(25));
    window.NewLines();

    QTest::mousePress(end, Qt::LeftButton, {}, QPoint(10, 5));
    QCOMPARE(window.NewLines(), QStringList{"-> Trimming video."});
    DragBy(end, -150);
    QCOMPARE(end->x(), 443 - 150);
    const qint64 target = TimeAtLeft(window->FDuration(), end->x());
    QVERIFY(window.WaitForFrame(FrameAt(target)));
    QTRY_COMPARE(window->TrimEnd(), target);

    // Onto the start handle and past it: refused, the last place stays.
    const int before = end->x();
    DragBy(end, startLeft - before);
    QCOMPARE(end->x(), before);
    DragBy(end, startLeft - 100 - before);
    QCOMPARE(end->x(), before);
    DragBy(end, startLeft + 1 - before);
    QCOMPARE(end->x(), startLeft + 1);
    // Past the bar's end too.
    DragBy(end, 1000);
    QCOMPARE(end->x(), startLeft + 1);
    QTest::mouseRelease(end, Qt::LeftButton, {}, QPoint(10, 5));
    QTRY_VERIFY(!window->State().RightLive);
    QVERIFY(window->TrimEnd() >= TimeAtLeft(window->FDuration(), startLeft + 1));
    QCOMPARE(window->TrimStart(), qint64{1000000});
}

// --- buttons and fields -----------------------------------------------------

void ReclipTrimTest::setStartAndSetEnd()
{
    ReclipWindow& window = *window_;
    QLabel* start = window->imgTrimLeft();
    QLabel* end = window->imgTrimRight();

    QVERIFY(PauseAt(1000000));
    QCOMPARE(window->VideoTrackBar()->value(), 25);
    window.Click("trimleftbutton");
    QCOMPARE(window.NewLines(), QStringList{"-> Trim Left is clicked"});
    QCOMPARE(window->TrimStart(), qint64{1000000});
    QCOMPARE(window->TimeStart()->text(), QStringLiteral("00:00:01"));
    QCOMPARE(start->x(), LeftOfBarValue(25));

    QVERIFY(PauseAt(3000000));
    window.Click("trimrightbutton");
    QCOMPARE(window.NewLines(), QStringList{"-> Trim Right is clicked"});
    QCOMPARE(window->TrimEnd(), qint64{3000000});
    QCOMPARE(end->x(), LeftOfBarValue(75));
    QCOMPARE(window->TrimmedTimeLine()->width(), end->x() + 10 - (start->x() + 16) - 6);

    // Set start after the end: both ends there, the start 11 pixels left.
    QVERIFY(PauseAt(3500000));
    const int bar = LeftOfBarValue(window->VideoTrackBar()->value());
    window.Click("trimleftbutton");
    QCOMPARE(window->TrimStart(), qint64{3500000});
    QCOMPARE(window->TrimEnd(), qint64{3500000});
    QCOMPARE(end->x(), bar);
    QCOMPARE(start->x(), bar - 11);
    QCOMPARE(window->TrimmedTimeLine()->width(), 0);

    // Set end before the start: both ends there, the end 11 pixels right.
    QVERIFY(PauseAt(500000));
    window.Click("trimrightbutton");
    QCOMPARE(window->TrimStart(), qint64{500000});
    QCOMPARE(window->TrimEnd(), qint64{500000});
    QCOMPARE(start->x(), LeftOfBarValue(12));
    QCOMPARE(end->x(), LeftOfBarValue(12) + 11);
    QCOMPARE(window->TimeEnd()->text(), QStringLiteral("00:00:00"));
}

void ReclipTrimTest::timeFields_data()
{
    QTest::addColumn<QString>("startText");
    QTest::addColumn<QString>("endText");
    QTest::addColumn<qint64>("trimStart");
    QTest::addColumn<qint64>("trimEnd"); // -1: the video's length
    QTest::addColumn<int>("startLeft");
    QTest::addColumn<int>("endLeft"); // -1: the bar's end
    QTest::addColumn<QStringList>("lines");
    const QStringList entered{"-> Movie Start Time is entered."};
    QTest::newRow("a range") << "00:00:01" << "00:00:03" << qint64{1000000} << qint64{3000000}
                             << LeftOfBarValue(25) << LeftOfBarValue(75) << entered;
    QTest::newRow("end 00:00:00 moves both ends to 0")
        << "" << "00:00:00" << qint64{0} << qint64{0} << 10 << 21 << QStringList{};
    QTest::newRow("start after the end") << "00:00:05" << "" << qint64{5000000} << qint64{5000000}
                                        << LeftOfBarValue(125) - 11 << LeftOfBarValue(125) << entered;
    QTest::newRow("start no valid time") << "00:61:00" << "" << qint64{0} << qint64{-1} << 10 << -1 << entered;
    QTest::newRow("end no valid time") << "00:00:01" << "00:00:99" << qint64{1000000} << qint64{-1}
                                      << LeftOfBarValue(25) << -1 << entered;
    // Neither field is held to the video's length.
    QTest::newRow("end past the video") << "" << "00:00:08" << qint64{0} << qint64{8000000} << 10
                                       << LeftOfBarValue(200) << QStringList{};
}

void ReclipTrimTest::timeFields()
{
    QFETCH(QString, startText);
    QFETCH(QString, endText);
    QFETCH(qint64, trimStart);
    QFETCH(qint64, trimEnd);
    QFETCH(int, startLeft);
    QFETCH(int, endLeft);
    QFETCH(QStringList, lines);
    ReclipWindow& window = *window_;
    if (trimEnd < 0) {
        trimEnd = window->FDuration();
    }
    if (endLeft < 0) {
        endLeft = 443;
    }
    // The video's length is near 4 s: the places above assume exactly that.
    QVERIFY(qAbs(window->FDuration() - 4000000) < 40000);
    const int frame = window.ShownFrame();
    if (!startText.isEmpty()) {
        Enter(window->TimeStart(), startText);
    }
    if (!endText.isEmpty()) {
        Enter(window->TimeEnd(), endText);
    }
    QCOMPARE(window.NewLines(), lines);
    QCOMPARE(window->TrimStart(), trimStart);
    QCOMPARE(window->TrimEnd(), trimEnd);
    if (qAbs(window->FDuration() - 4000000) == 0) {
        QCOMPARE(window->imgTrimLeft()->x(), startLeft);
        QCOMPARE(window->imgTrimRight()->x(), endLeft);
    } else {
        QVERIFY(qAbs(window->imgTrimLeft()->x() - startLeft) <= 2);
        QVERIFY(qAbs(window->imgTrimRight()->x() - endLeft) <= 2);
    }
    // The fields do not move the player.
    QCOMPARE(window.ShownFrame(), frame);
    QVERIFY(window->FFPlayer().Paused());
}

void ReclipTrimTest::positionZeroMovesOnlyTheBar()
{
    ReclipWindow& window = *window_;
    QVERIFY(PauseAt(1000000));
    const QString status = window->LabelStatus()->text();
    QCOMPARE(status, QStringLiteral("Playing 00:00:01 / 00:00:04"));
    // A live start: positions above 0 would write it.
    QTest::mousePress(window->imgTrimLeft(), Qt::LeftButton, {}, QPoint(10, 5));
    const qint64 start = window->TrimStart();
    window->FFPlayer().Seek(0, 0, true);
    QVERIFY(window.WaitForFrame(0));
    QTRY_COMPARE(window->VideoTrackBar()->value(), 0);
    QCOMPARE(window->LastPTS(), qint64{1000000});
    QCOMPARE(window->LabelStatus()->text(), status);
    QCOMPARE(window->TrimStart(), start);
    QTest::mouseRelease(window->imgTrimLeft(), Qt::LeftButton, {}, QPoint(10, 5));
}

// --- looping ----------------------------------------------------------------

void ReclipTrimTest::playTrimmedPartLoopsUntilAHandleIsPressed()
{
    ReclipWindow& window = *window_;
    Enter(window->TimeStart(), QStringLiteral("00:00:01"));
    Enter(window->TimeEnd(), QStringLiteral("00:00:02"));
    window.NewLines();
    QSignalSpy positions(&window->FFPlayer(), &media::TFFPlayer::OnPosition);

    // Paused: Play trimmed part resumes where the player is (frame 0), and
    // the first position at or past the end jumps back to the start.
    window.Click("playtrimmedbutton");
    QCOMPARE(window.NewLines(), QStringList{"-> PLay trimmed part is clicked"});
    QVERIFY(window->PlayTrimmed());
    QVERIFY(window->playtrimmedbutton()->isChecked());
    const auto jumpsBack = [&] {
        bool reachedEnd = false;
        int loops = 0;
        for (const QList<QVariant>& report : positions) {
            const qint64 at = report.value(0).toLongLong();
            if (at >= 2000000) {
                reachedEnd = true;
            } else if (reachedEnd && at >= 1000000 && at < 1500000) {
                reachedEnd = false;
                ++loops;
            }
        }
        return loops;
    };
    QTRY_VERIFY_WITH_TIMEOUT(jumpsBack() >= 2, 30000);
    // Looping, the player never gets far past the end.
    for (const QList<QVariant>& report : positions) {
        QVERIFY(report.value(0).toLongLong() < 2600000);
    }

    // A handle press ends the loop; after the release playback runs on.
    QTest::mousePress(window->imgTrimRight(), Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(!window->PlayTrimmed());
    QTest::mouseRelease(window->imgTrimRight(), Qt::LeftButton, {}, QPoint(10, 5));
    QTRY_VERIFY_WITH_TIMEOUT(window->LastPTS() > 2600000, 20000);
}

void ReclipTrimTest::playTrimmedPartAfterStopReopensAtTheStart()
{
    ReclipWindow& window = *window_;
    Enter(window->TimeStart(), QStringLiteral("00:00:02"));
    Enter(window->TimeEnd(), QStringLiteral("00:00:03"));
    window.Click("PauseButton");
    QVERIFY(window->PauseButton()->isChecked());
    window.NewLines();
    window.Click("StopButton");
    QCOMPARE(window.NewLines(), QStringList{"-> Stop is clicked"});
    // Stop leaves none of the play group down.
    QVERIFY(!window->PlayButton()->isChecked());
    QVERIFY(!window->PauseButton()->isChecked());
    QVERIFY(!window->playtrimmedbutton()->isChecked());
    QCOMPARE(window->VideoTrackBar()->value(), 0);
    QTRY_COMPARE(window->FFPlayer().PlayState(), media::psStop);

    // Stopped: the file opens again and plays from the start of the range,
    // which the reopening keeps.
    QSignalSpy positions(&window->FFPlayer(), &media::TFFPlayer::OnPosition);
    window.Click("playtrimmedbutton");
    QTRY_VERIFY_WITH_TIMEOUT(window->LastPTS() >= 2000000 && window->LastPTS() < 3000000, 20000);
    QCOMPARE(window->TrimStart(), qint64{2000000});
    QCOMPARE(window->TrimEnd(), qint64{3000000});
    QVERIFY(window->PlayTrimmed());
    // Looping: the end of the range sends it back to its start.
    QTRY_VERIFY_WITH_TIMEOUT(std::any_of(positions.begin(), positions.end(),
                                         [](const QList<QVariant>& at) { return at.value(0).toLongLong() >= 3000000; }),
                             20000);
    QTRY_VERIFY_WITH_TIMEOUT(window->LastPTS() < 2500000, 20000);
}

void ReclipTrimTest::resetRestoresEverything()
{
    ReclipWindow& window = *window_;
    QVERIFY(PauseAt(3000000));
    QCOMPARE(window->VideoTrackBar()->value(), 75);
    Enter(window->TimeStart(), QStringLiteral("00:00:01"));
    Enter(window->TimeEnd(), QStringLiteral("00:00:02"));
    window->CropEdits().edLeft->setValue(20);
    window->CropEdits().edWidth->setValue(100);
    window->edBrightness()->setValue(30);
    window->edSaturation()->setValue(-40);
    QCOMPARE(window->FBrightness(), 30);
    window.NewLines();

    window.Click("resetbutton");
    QCOMPARE(window.NewLines().value(0), QStringLiteral("-> Reset is clicked"));
    QCOMPARE(window->imgTrimLeft()->pos(), QPoint(10, kHandleTop));
    QCOMPARE(window->imgTrimRight()->pos(), QPoint(443, kHandleTop));
    QCOMPARE(window->TrimmedTimeLine()->geometry(), QRect(26, kHandleTop, 421, 1));
    QCOMPARE(window->VideoTrackBar()->value(), 0);
    QCOMPARE(window->TrimStart(), qint64{0});
    QCOMPARE(window->TrimEnd(), window->FDuration());
    QCOMPARE(window->TimeStart()->text(), QStringLiteral("00:00:00"));
    QCOMPARE(window->TimeEnd()->text(), QStringLiteral("00:00:04"));
    QCOMPARE(window->CropEdits().edLeft->value(), 0.0);
    QCOMPARE(window->CropEdits().edWidth->value(), 160.0);
    QCOMPARE(window->CropEdits().edHeight->value(), 120.0);
    QCOMPARE(window->edBrightness()->value(), 0);
    QCOMPARE(window->edSaturation()->value(), 0);
    QCOMPARE(window->FBrightness(), 0);
    QCOMPARE(window->FSaturation(), 0);
    // The program's own writes were swallowed: the user's next change counts.
    QVERIFY(!window->SuppressEditChange());
    window->edContrast()->setValue(5);
    QCOMPARE(window->FContrast(), 5);
}

// --- position bar and keys --------------------------------------------------

void ReclipTrimTest::draggingThePositionBarSeeks()
{
    ReclipWindow& window = *window_;
    QSlider* bar = window->VideoTrackBar();
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->value();
    option.sliderValue = bar->value();
    const QRect knob = bar->style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, bar);
    QTest::mousePress(bar, Qt::LeftButton, {}, knob.center());
    QCOMPARE(window.NewLines(), QStringList{"-> Trackbar position is changing."});
    QVERIFY(window->State().TrackDragging);
    QTest::mouseMove(bar, QPoint(bar->width() / 2, knob.center().y()));
    const int value = bar->value();
    QVERIFY2(value > 30 && value < 70, qPrintable(QString::number(value)));
    // Held: positions do not move the bar.
    QTest::mouseRelease(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, knob.center().y()));
    QVERIFY(!window->State().TrackDragging);
    const qint64 target = window->FDuration() * value / 100;
    QVERIFY(window.WaitForFrame(FrameAt(target)));
    QTRY_COMPARE(bar->value(), value);
}

void ReclipTrimTest::keysStepFramesAndSetTheRange()
{
    ReclipWindow& window = *window_;
    // Typing in a field first; a click on the picture takes the keyboard back.
    Enter(window->TimeEnd(), QStringLiteral("00:00:04"));
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      window->VideoViewPanel()->mapTo(window.get(), QPoint(200, 150)));
    QTRY_COMPARE(QApplication::focusWidget(), window->VideoViewPanel());
    QVERIFY(PauseAt(1000000));
    QCOMPARE(window.ShownFrame(), 25);
    window.NewLines();
    window.Key(Qt::Key_Right);
    QCOMPARE(window.NewLines(), QStringList{"-> Step forward is clicked"});
    QVERIFY(window.WaitForFrame(26));
    window.Key(Qt::Key_Left);
    window.Key(Qt::Key_Left);
    QCOMPARE(window.NewLines(), (QStringList{"-> Step back is clicked", "-> Step back is clicked"}));
    QVERIFY(window.WaitForFrame(24));
    QVERIFY(window->FFPlayer().Paused());

    // I and O: Set start and Set end at the position reached.
    QTRY_COMPARE(window->LastPTS(), qint64{960000});
    window.Key(Qt::Key_I);
    QCOMPARE(window.NewLines(), QStringList{"-> Trim Left is clicked"});
    QCOMPARE(window->TrimStart(), qint64{960000});
    window.Key(Qt::Key_Right);
    QVERIFY(window.WaitForFrame(25));
    QTRY_COMPARE(window->LastPTS(), qint64{1000000});
    window.Key(Qt::Key_O);
    QCOMPARE(window->TrimEnd(), qint64{1000000});

    // Space: play, and pause again.
    window.NewLines();
    window.Key(Qt::Key_Space);
    QCOMPARE(window.NewLines(), QStringList{"-> Play is clicked"});
    QTRY_VERIFY(!window->FFPlayer().Paused());
    QTRY_COMPARE(window->State().LastPlayerState, media::psResume);
    window.Key(Qt::Key_Space);
    QCOMPARE(window.NewLines(), QStringList{"-> Pause is clicked"});
    QTRY_VERIFY(window->FFPlayer().Paused());
}

QTEST_MAIN(ReclipTrimTest)
#include "tst_reclip_trim.moc"
