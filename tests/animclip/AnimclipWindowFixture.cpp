/*
 * Runs animclip's main window as program start does: the data is installed in the harness profile,
 * the window is built on the harness context, its other windows are created, and it is shown and
 * awaited until exposed. Open answers the file dialog before pressing Open. NewLines reads the log
 * from a cursor that Restart resets for the fresh window.
 */
#include "AnimclipWindowFixture.h"

#include "media/vfplayer/TVFMediaPlayer.h"
#include "shell/ProgramStart.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace animtest {

WindowUnderTest::WindowUnderTest()
{
    // Keeps closing the window in Restart or the destructor from quitting the application.
    QApplication::setQuitOnLastWindowClosed(false);
    harness_.home.InstallData(shell::Program::Animclip);
    window_ = std::make_unique<animclip::TForm1>(harness_.Context());
    shell::CreateForms(*window_);
    window_->show();
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

void WindowUnderTest::Restart()
{
    window_->close();
    window_.reset();
    window_ = std::make_unique<animclip::TForm1>(harness_.Context());
    shell::CreateForms(*window_);
    window_->show();
    seenLines_ = 0;
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

WindowUnderTest::~WindowUnderTest()
{
    window_->close();
}

void WindowUnderTest::Open(const QString& path)
{
    harness_.dialogs.QueueFile(path);
    window_->OpenButtonClick();
}

QStringList WindowUnderTest::NewLines()
{
    return NewLogLines(window_->Log(), seenLines_);
}

void WindowUnderTest::Click(const char* objectName)
{
    ClickButton(window_.get(), objectName);
}

void WindowUnderTest::Trigger(const char* objectName)
{
    TriggerAction(window_.get(), objectName);
}

int WindowUnderTest::Position_ms() const
{
    return window_->MediaPlayer1()->Position_Get_Time();
}

bool WindowUnderTest::WaitForPlayback(int by_ms, int timeout_ms)
{
    // The target is relative and is polled every 10 ms while events run: at 1200 ms with by_ms 500
    // it waits for 1700.
    const int target = Position_ms() + by_ms;
    QElapsedTimer clock;
    clock.start();
    while (Position_ms() < target) {
        if (clock.elapsed() > timeout_ms) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

} // namespace animtest
