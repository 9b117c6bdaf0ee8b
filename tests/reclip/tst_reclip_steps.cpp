// reclip's stepping keys on clips whose frames carry their index: Left and
// Right walk frame by frame at 24, 25, 30 and 60 fps and at a variable rate,
// from a paused and from a playing picture and across a key frame; Shift
// moves a second from the picture shown; Home and End show the trim start
// and end; the first and the last frame are where stepping stops.
#include "ReclipWindowFixture.h"
#include "StepClips.h"

#include <QApplication>
#include <QTest>

using reciptest::ClipShelf;
using reciptest::ReclipWindow;

namespace {

qint64 FrameStart_us(int fps, int index) { return testsupport::StepClipFrameStart_us(fps, index); }

} // namespace

class ReclipStepTest : public QObject {
    Q_OBJECT
private slots:
    void leftAndRightWalkFrameByFrame_data();
    void leftAndRightWalkFrameByFrame();
    void shiftStepsASecond();
    void homeAndEndShowTheTrimRange();
    void firstAndLastFrameStayPut();

private:
    // Opens the clip of `fps`, takes the keyboard to the picture and pauses
    // on frame `index`.
    bool OpenPausedOn(ReclipWindow& window, int fps, int index);
    ClipShelf shelf_;
};

bool ReclipStepTest::OpenPausedOn(ReclipWindow& window, int fps, int index)
{
    const QString path = testsupport::StepClip(shelf_.Folder(), fps);
    if (path.isEmpty() || !window.OpenAndWait(path) || !window.PauseAndWait()) {
        return false;
    }
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {},
                      window->VideoViewPanel()->mapTo(window.get(), QPoint(200, 150)));
    if (!QTest::qWaitFor([&] { return QApplication::focusWidget() == window->VideoViewPanel(); })) {
        return false;
    }
    window->FFPlayer().Seek(FrameStart_us(fps, index) + 1000, 0, true);
    return window.WaitForFrame(index);
}

void ReclipStepTest::leftAndRightWalkFrameByFrame_data()
{
    testsupport::AddStepRows();
}

void ReclipStepTest::leftAndRightWalkFrameByFrame()
{
    QFETCH(int, fps);
    QFETCH(bool, playing);
    ReclipWindow window;
    // A few frames before the key frame at 1 s (frame 30 of the
    // variable-rate clip), so ten steps cross it.
    const int start = testsupport::StepClipKeyFrame(fps) - 4;
    QVERIFY(OpenPausedOn(window, fps, start));
    int first = start;
    if (playing) {
        window.Key(Qt::Key_Space);
        QTRY_VERIFY_WITH_TIMEOUT(window.ShownFrame() > start, 10000);
        // The first step pauses on the frame after the one shown then.
        const int shownBefore = window.ShownFrame();
        window.Key(Qt::Key_Right);
        first = window.ShownFrame() - 1;
        QVERIFY2(first >= shownBefore, qPrintable(QString("stepped back to %1").arg(first + 1)));
        QVERIFY(first + 11 < testsupport::StepClipFrames(fps));
    } else {
        window.NewLines();
        window.Key(Qt::Key_Right);
        QCOMPARE(window.NewLines(), QStringList{"-> Step forward is clicked"});
    }
    QVERIFY(window->FFPlayer().Paused());
    QCOMPARE(window.ShownFrame(), first + 1);
    for (int i = 2; i <= 10; ++i) {
        window.Key(Qt::Key_Right);
        QCOMPARE(window.ShownFrame(), first + i);
    }
    // The window is told the picture's own time.
    QTRY_COMPARE(window->LastPTS(), FrameStart_us(fps, first + 10));
    for (int i = 9; i >= 0; --i) {
        window.Key(Qt::Key_Left);
        QCOMPARE(window.ShownFrame(), first + i);
    }
    QTRY_COMPARE(window->LastPTS(), FrameStart_us(fps, first));
    QVERIFY(window->FFPlayer().Paused());
}

void ReclipStepTest::shiftStepsASecond()
{
    ReclipWindow window;
    QVERIFY(OpenPausedOn(window, 30, 40));
    window.NewLines();
    window.Key(Qt::Key_Right, Qt::ShiftModifier);
    QCOMPARE(window.NewLines(), QStringList{"-> 1 second forward is pressed"});
    QVERIFY(window.WaitForFrame(70));
    window.Key(Qt::Key_Left, Qt::ShiftModifier);
    QCOMPARE(window.NewLines(), QStringList{"-> 1 second back is pressed"});
    QVERIFY(window.WaitForFrame(40));
    // From a playing picture the step pauses a second from the one shown.
    window.Key(Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(window.ShownFrame() > 40 && !window->FFPlayer().Paused(), 10000);
    window.Key(Qt::Key_Left, Qt::ShiftModifier);
    QTRY_VERIFY(window->FFPlayer().Paused() && !window->FFPlayer().Seeking());
    const int shown = window.ShownFrame();
    QVERIFY2(shown >= 11 && shown < 40 + 30, qPrintable(QString::number(shown)));
    // Near the start a second back is the first frame.
    window.Key(Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(window.WaitForFrame(std::max(shown - 30, 0)));
    window.Key(Qt::Key_Left, Qt::ShiftModifier);
    QVERIFY(window.WaitForFrame(0));
}

void ReclipStepTest::homeAndEndShowTheTrimRange()
{
    ReclipWindow window;
    QVERIFY(OpenPausedOn(window, 25, 30));
    // Set start takes the position the window was told last.
    QTRY_COMPARE(window->LastPTS(), FrameStart_us(25, 30) + 1000);
    window.Key(Qt::Key_I);
    QTRY_COMPARE(window->TrimStart(), FrameStart_us(25, 30) + 1000);
    window->FFPlayer().Seek(FrameStart_us(25, 60) + 1000, 0, true);
    QVERIFY(window.WaitForFrame(60));
    QTRY_COMPARE(window->LastPTS(), FrameStart_us(25, 60) + 1000);
    window.Key(Qt::Key_O);
    QTRY_COMPARE(window->TrimEnd(), FrameStart_us(25, 60) + 1000);
    window->FFPlayer().Seek(FrameStart_us(25, 45), 0, true);
    QVERIFY(window.WaitForFrame(45));

    window.NewLines();
    window.Key(Qt::Key_Home);
    QCOMPARE(window.NewLines(), QStringList{"-> Go to trim start is pressed"});
    QVERIFY(window.WaitForFrame(30));
    window.Key(Qt::Key_End);
    QCOMPARE(window.NewLines(), QStringList{"-> Go to trim end is pressed"});
    QVERIFY(window.WaitForFrame(60));
}

void ReclipStepTest::firstAndLastFrameStayPut()
{
    ReclipWindow window;
    QVERIFY(OpenPausedOn(window, 25, 1));
    window.Key(Qt::Key_Left);
    QCOMPARE(window.ShownFrame(), 0);
    window.Key(Qt::Key_Left);
    QCOMPARE(window.ShownFrame(), 0);
    window.Key(Qt::Key_Right);
    QCOMPARE(window.ShownFrame(), 1);

    // End with the whole video as the trim range shows the last frame.
    const int last = testsupport::StepClipFrames(25) - 1;
    window.Key(Qt::Key_End);
    QVERIFY(window.WaitForFrame(last));
    window.Key(Qt::Key_Right);
    QCOMPARE(window.ShownFrame(), last);
    window.Key(Qt::Key_Left);
    QCOMPARE(window.ShownFrame(), last - 1);
    window.Key(Qt::Key_Right);
    QCOMPARE(window.ShownFrame(), last);
}

QTEST_MAIN(ReclipStepTest)
#include "tst_reclip_steps.moc"
