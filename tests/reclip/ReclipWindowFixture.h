#pragma once

// reclip's real main window on a temporary user profile: the program folder
// holds the data folder and, unless a test asks otherwise, the "LibAV" folder
// of the built player module; dialogs are answered by the test, the desktop
// only records, and the log clock reads 14:05:09. Clips are made with the
// ffmpeg command once per test program.

#include "ClipShelf.h"
#include "MediaClip.h"
#include "ShellTestSupport.h"
#include "media/ffplayer/TFFPlayer.h"
#include "reclip/TForm1.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace reciptest {

// Clips made on first use in a temporary folder of the test program.
using ClipShelf = testsupport::ClipShelf;

// The folder of the built player module.
QString BuiltLibAvFolder();

// A clip of `width` x `height` with a tone, `seconds` long, made once on
// `shelf`; empty (with a warning) when ffmpeg failed.
QString SoundClip(ClipShelf& shelf, const QString& name, int width, int height, double seconds);

// Window settings as the user makes them: the profile titled `title`
// chosen in its list, the trim typed into the two time fields (Enter in
// each), and a crop of `left` pixels on the left made in the crop fields.
void ChooseProfile(reclip::TForm1& window, const QString& title);
void SetTrim(reclip::TForm1& window, const QString& start, const QString& end);
void CropLeft(reclip::TForm1& window, int left);

// The window as the program runs it: created, the other windows after it, shown.
class ReclipWindow {
public:
    enum class LibAv { Installed, Missing };

    // `prepare` runs on the profile before the window is created.
    explicit ReclipWindow(LibAv libAv = LibAv::Installed, const std::function<void(TemporaryHome&)>& prepare = {});
    ~ReclipWindow();
    ReclipWindow(const ReclipWindow&) = delete;
    ReclipWindow& operator=(const ReclipWindow&) = delete;

    reclip::TForm1& operator*() const { return *window_; }
    reclip::TForm1* operator->() const { return window_.get(); }
    reclip::TForm1* get() const { return window_.get(); }

    ShellHarness& harness() { return harness_; }
    shell::testing::ScriptedDialogs& dialogs() { return harness_.dialogs; }
    shell::testing::RecordingDesktop& desktop() { return harness_.desktop; }

    // Puts the "LibAV" folder beside the program, or takes it away.
    void InstallLibAv();
    void RemoveLibAv();

    // Opens `path` through the open dialog, as the user would.
    void Open(const QString& path);
    // Opens `path` and waits until the window has taken the file over and
    // the player shows a picture.
    bool OpenAndWait(const QString& path);
    // The log lines written since the last call (or since the window came up),
    // each without its time prefix.
    QStringList NewLines();
    // Clicks a control of the window, found by its object name.
    void Click(const char* objectName);
    // Triggers a menu command, found by its object name.
    void Trigger(const char* objectName);
    // Types `key` as the user does: to the control that has the keyboard.
    void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
    // The frame index the player's current picture carries (-1: none readable).
    int ShownFrame() const;
    // Waits until the player is paused and its picture is frame `index`.
    bool WaitForFrame(int index, int timeout_ms = 10000) const;
    // Pauses the player and waits until it says so.
    bool PauseAndWait();

private:
    ShellHarness harness_;
    std::unique_ptr<reclip::TForm1> window_;
    qsizetype seenLines_ = 0;
};

} // namespace reciptest
