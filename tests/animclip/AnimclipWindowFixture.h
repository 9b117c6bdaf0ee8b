#pragma once

// animclip's real main window on a temporary user profile, with dialogs
// answered by the test, a log clock fixed at 14:05:09, and clips made with
// the ffmpeg command once per test program.

#include "ClipShelf.h"
#include "MediaClip.h"
#include "ShellTestSupport.h"
#include "animclip/TForm1.h"

#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace animtest {

using ClipShelf = testsupport::ClipShelf;

// The window as a program runs it: created, the other windows after it, shown.
class WindowUnderTest {
public:
    WindowUnderTest();
    ~WindowUnderTest();
    WindowUnderTest(const WindowUnderTest&) = delete;
    WindowUnderTest& operator=(const WindowUnderTest&) = delete;

    animclip::TForm1& operator*() const { return *window_; }
    animclip::TForm1* operator->() const { return window_.get(); }
    animclip::TForm1* get() const { return window_.get(); }

    ShellHarness& harness() { return harness_; }
    shell::testing::ScriptedDialogs& dialogs() { return harness_.dialogs; }

    // Closes the window and starts the program again on the same profile.
    void Restart();
    // Opens `path` through the open dialog, as the user would.
    void Open(const QString& path);
    // The log lines written since the last call (or since the window came up),
    // each without its time prefix.
    QStringList NewLines();
    // Clicks a control of the window, found by its object name.
    void Click(const char* objectName);
    // Triggers a menu command, found by its object name.
    void Trigger(const char* objectName);
    // Waits until the player has moved `by_ms` past where it is now.
    bool WaitForPlayback(int by_ms, int timeout_ms = 5000);
    int Position_ms() const;

private:
    ShellHarness harness_;
    std::unique_ptr<animclip::TForm1> window_;
    qsizetype seenLines_ = 0;
};

} // namespace animtest
