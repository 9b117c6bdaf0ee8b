// animclip's keyboard: Left and Right walk frame by frame on clips whose
// frames carry their index (24, 25, 30 and 60 fps and a variable rate, from
// a paused and from a playing picture, across a key frame); the other keys
// run the handlers of their buttons with their log lines; a key typed into a
// field stays there.
#include "AnimclipWindowFixture.h"
#include "StepClips.h"

#include "media/vfplayer/TVFMediaPlayer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using animtest::WindowUnderTest;
using testsupport::ReadFrameIndex;

namespace {

int ShownFrame(const WindowUnderTest& window)
{
    QImage picture;
    if (!window->MediaPlayer1()->Frame_GetCurrent(picture)) {
        return -1;
    }
    return ReadFrameIndex(picture);
}

// A key as the user types it: to the control that has the keyboard.
void Press(WindowUnderTest& window, Qt::Key key, Qt::KeyboardModifiers modifiers = {})
{
    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window.get(), key, modifiers);
}

// The keyboard goes to the window itself, away from its fields.
bool KeyboardToWindow(WindowUnderTest& window)
{
    window->activateWindow();
    window->setFocus();
    return QTest::qWaitFor([&] { return QApplication::focusWidget() == window.get(); });
}

} // namespace

class WindowKeysTest : public QObject {
    Q_OBJECT
private slots:
    void leftAndRightWalkFrameByFrame_data();
    void leftAndRightWalkFrameByFrame();
    void keysRunTheButtonHandlers_data();
    void keysRunTheButtonHandlers();
    void keysInAFieldAreTyped();

private:
    animtest::ClipShelf clips_;
};

void WindowKeysTest::leftAndRightWalkFrameByFrame_data()
{
    testsupport::AddStepRows();
}

void WindowKeysTest::leftAndRightWalkFrameByFrame()
{
    QFETCH(int, fps);
    QFETCH(bool, playing);
    const QString path = testsupport::StepClip(clips_.Folder(), fps);
    QVERIFY(!path.isEmpty());
    WindowUnderTest window;
    window.Open(path);
    QVERIFY(KeyboardToWindow(window));
    // A few frames before the key frame at 1 s (frame 30 of the
    // variable-rate clip), so ten steps cross it.
    const int start = testsupport::StepClipKeyFrame(fps) - 4;
    for (int i = 0; i < start; ++i) {
        Press(window, Qt::Key_Right);
    }
    QCOMPARE(ShownFrame(window), start);
    int first = start;
    window.NewLines();
    if (playing) {
        Press(window, Qt::Key_Space);
        QCOMPARE(window.NewLines(), QStringList{" ---> Play clicked."});
        QTRY_VERIFY_WITH_TIMEOUT(ShownFrame(window) > start, 10000);
        // The first step pauses on the frame after the one shown then.
        const int shownBefore = ShownFrame(window);
        Press(window, Qt::Key_Right);
        first = ShownFrame(window) - 1;
        QVERIFY2(first >= shownBefore, qPrintable(QString("stepped back to %1").arg(first + 1)));
        QVERIFY(first + 11 < testsupport::StepClipFrames(fps));
    } else {
        Press(window, Qt::Key_Right);
    }
    QCOMPARE(window.NewLines(), QStringList{" ---> 1 frame right pressed."});
    QCOMPARE(int(window->State().PlayState), 2);
    QVERIFY(window->PlayButton()->isVisible());
    QCOMPARE(ShownFrame(window), first + 1);
    for (int i = 2; i <= 10; ++i) {
        Press(window, Qt::Key_Right);
        QCOMPARE(ShownFrame(window), first + i);
    }
    for (int i = 9; i >= 0; --i) {
        Press(window, Qt::Key_Left);
        QCOMPARE(ShownFrame(window), first + i);
    }
    QCOMPARE(window.NewLines().count(" ---> 1 frame left pressed."), 10);
}

void WindowKeysTest::keysRunTheButtonHandlers_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("position_ms");
    QTest::addColumn<QString>("clipBounds");
    QTest::newRow("Shift+Left") << int(Qt::Key_Left) << int(Qt::ShiftModifier)
                                << QStringList{" ---> 1 sec. left clicked."} << 1000 << "0-4000";
    QTest::newRow("Shift+Right") << int(Qt::Key_Right) << int(Qt::ShiftModifier)
                                 << QStringList{" ---> 1 sec. right clicked."} << 3000 << "0-4000";
    QTest::newRow("I") << int(Qt::Key_I) << 0 << QStringList{" ---> Set Start clicked."} << 2000 << "2000-4000";
    QTest::newRow("O") << int(Qt::Key_O) << 0 << QStringList{" ---> Set End is clicked."} << 2000 << "0-2000";
}

void WindowKeysTest::keysRunTheButtonHandlers()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QStringList, lines);
    QFETCH(int, position_ms);
    QFETCH(QString, clipBounds);
    const QString path = testsupport::StepClip(clips_.Folder(), 25);
    QVERIFY(!path.isEmpty());
    WindowUnderTest window;
    window.Open(path);
    QVERIFY(KeyboardToWindow(window));
    window->MediaPlayer1()->Position_Set_Time(2000);
    window.NewLines();

    Press(window, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(window.NewLines(), lines);
    QCOMPARE(window.Position_ms(), position_ms);
    QCOMPARE(QString("%1-%2").arg(window->State().ClipStart).arg(window->State().ClipEnd), clipBounds);
}

void WindowKeysTest::keysInAFieldAreTyped()
{
    const QString path = testsupport::StepClip(clips_.Folder(), 25);
    QVERIFY(!path.isEmpty());
    WindowUnderTest window;
    QVERIFY(KeyboardToWindow(window));
    // Ctrl+O opens a video as Open Video does.
    window.dialogs().QueueFile(path);
    window.NewLines();
    Press(window, Qt::Key_O, Qt::ControlModifier);
    QCOMPARE(window.NewLines(), (QStringList{" ---> Open is clicked.", " ---> Open file step25.mp4"}));

    auto* field = window->findChild<QLineEdit*>(QStringLiteral("TimeStart"));
    QVERIFY(field);
    window->activateWindow();
    field->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), field);
    field->clear();
    const int playState = window->State().PlayState;
    // The field takes what it can: digits; the command keys run nothing.
    for (const Qt::Key key : {Qt::Key_1, Qt::Key_I, Qt::Key_O, Qt::Key_Space, Qt::Key_2, Qt::Key_Left, Qt::Key_Right}) {
        Press(window, key);
    }
    QVERIFY2(field->text().startsWith(QStringLiteral("12")), qPrintable(field->text()));
    QCOMPARE(window.NewLines(), QStringList{});
    QCOMPARE(int(window->State().PlayState), playState);

    // Return in a time field is that field's own Enter, not Start.
    Press(window, Qt::Key_Return);
    QVERIFY(!window.NewLines().contains(" ---> Start is clicked."));

    // Outside the fields Return is Start.
    QVERIFY(KeyboardToWindow(window));
    window->SetClipStart(0);
    window->SetClipEnd(500);
    window.NewLines();
    Press(window, Qt::Key_Return);
    QCOMPARE(window.NewLines().value(0), QStringLiteral(" ---> Start is clicked."));
}

QTEST_MAIN(WindowKeysTest)
#include "tst_window_keys.moc"
