/*
 * Helpers that act on reclip's main window the way a user does, and ReclipWindow, which builds
 * that window on a temporary home. The constructor installs the data, copies Formats.dat,
 * optionally links the LibAV folder and runs `prepare`, all before the window exists; it then
 * creates, shows and waits for the window. Later calls act through the window's widgets, the
 * scripted dialogs and the player, and wait by polling with QTest::qWaitFor.
 */
#include "ReclipWindowFixture.h"

#include "media/ffplayer/TFFPlayer.h"
#include "cropeditor/CropField.h"
#include "shell/ProgramStart.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QTest>

namespace reciptest {

QString BuiltLibAvFolder()
{
    // VANTOREL_LIBAV_DIR is a macro given by the build; the constructor also joins it to a literal
    // to find Formats.dat.
    return QStringLiteral(VANTOREL_LIBAV_DIR);
}

QString SoundClip(ClipShelf& shelf, const QString& name, int width, int height, double seconds)
{
    testsupport::ClipOptions options;
    options.width = width;
    options.height = height;
    options.seconds = seconds;
    options.sound = true;
    QString error;
    const QString path = shelf.Clip(name, options, error);
    // A failed clip only warns; the caller must check for an empty path.
    if (path.isEmpty()) {
        qWarning("%s", qPrintable(error));
    }
    return path;
}

void ChooseProfile(reclip::TForm1& window, const QString& title)
{
    const int index = window.cmbProfile()->findText(title);
    QVERIFY2(index >= 0, qPrintable(title));
    window.cmbProfile()->setCurrentIndex(index);
    // setCurrentIndex does not emit activated, so the signal is emitted by hand to run the handler
    // that a user's choice would trigger.
    emit window.cmbProfile()->activated(index);
}

void SetTrim(reclip::TForm1& window, const QString& start, const QString& end)
{
    window.TimeStart()->setText(start);
    // QChar(13) is a carriage return, passed to each key handler as the Enter press; the start is
    // confirmed before the end is typed.
    window.TimeStartKeyPress(QChar(13));
    window.TimeEnd()->setText(end);
    window.TimeEndKeyPress(QChar(13));
}

void CropLeft(reclip::TForm1& window, int left)
{
    const cropeditor::CropFields& crop = window.CropEdits();
    // The width shrinks by `left` before left is set. The checks then confirm that neither field
    // was clamped; for example, a 640-wide clip cropped by 10 must end at 630.
    crop.edWidth->setValue(crop.edWidth->value() - left);
    crop.edLeft->setValue(left);
    QCOMPARE(crop.edLeft->value(), double(left));
    QCOMPARE(crop.edWidth->value(), double(window.Geometry().VideoWidth - left));
}

ReclipWindow::ReclipWindow(LibAv libAv, const std::function<void(TemporaryHome&)>& prepare)
{
    // Keeps the application alive when a test's window closes, so later tests in the same program
    // can run.
    QApplication::setQuitOnLastWindowClosed(false);
    harness_.home.InstallData(shell::Program::Reclip);
    // Formats.dat is made by the build from its readable text, beside the
    // player module's folder.
    const QString profiles = QStringLiteral(VANTOREL_LIBAV_DIR "/../vantorel-flv-profiles/Formats.dat");
    // QFile::copy fails if the target folder is missing or the file is already there; the failure
    // names the source path.
    QVERIFY2(QFile::copy(profiles, harness_.home.ProgramFolder() + QStringLiteral("/vantorel-flv-profiles/Formats.dat")),
             qPrintable(profiles));
    if (libAv == LibAv::Installed) {
        InstallLibAv();
    }
    if (prepare) {
        prepare(harness_.home);
    }
    window_ = std::make_unique<reclip::TForm1>(harness_.Context());
    shell::CreateForms(*window_);
    window_->show();
    // Waits until the window is exposed, so clicks and keys sent later reach a mapped window.
    QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
}

ReclipWindow::~ReclipWindow()
{
    window_->close();
}

void ReclipWindow::InstallLibAv()
{
    const QString link = QDir(harness_.home.ProgramFolder()).filePath(QStringLiteral("LibAV"));
    // mkpath makes sure the program folder exists before the link is made. QFile::link fails if
    // the link already exists, so installing twice fails the test.
    QDir().mkpath(harness_.home.ProgramFolder());
    QVERIFY2(QFile::link(BuiltLibAvFolder(), link), qPrintable(link));
}

void ReclipWindow::RemoveLibAv()
{
    // QFile::remove deletes the symbolic link itself and leaves the built folder alone.
    QVERIFY(QFile::remove(QDir(harness_.home.ProgramFolder()).filePath(QStringLiteral("LibAV"))));
}

void ReclipWindow::Open(const QString& path)
{
    // The path is queued before the click, so the scripted dialog answers the open dialog with it.
    harness_.dialogs.QueueFile(path);
    window_->OpenButtonClick();
}

bool ReclipWindow::OpenAndWait(const QString& path)
{
    Open(path);
    // Both a positive duration and a non-null picture are required; returns false after 20000 ms.
    return QTest::qWaitFor(
        [this] { return window_->FDuration() > 0 && !window_->FFPlayer().CurrentFrame().isNull(); }, 20000);
}

QStringList ReclipWindow::NewLines()
{
    return NewLogLines(window_->Log(), seenLines_);
}

void ReclipWindow::Click(const char* objectName)
{
    ClickButton(window_.get(), objectName);
}

void ReclipWindow::Trigger(const char* objectName)
{
    TriggerAction(window_.get(), objectName);
}

void ReclipWindow::Key(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWidget* focused = QApplication::focusWidget();
    // Falls back to the window when no widget has the keyboard.
    QTest::keyClick(focused ? focused : window_.get(), key, modifiers);
}

int ReclipWindow::ShownFrame() const
{
    const QImage picture = window_->FFPlayer().CurrentFrame();
    // -1 stands for no picture yet; otherwise the index is read from the picture's own pixels.
    return picture.isNull() ? -1 : testsupport::ReadFrameIndex(picture);
}

bool ReclipWindow::WaitForFrame(int index, int timeout_ms) const
{
    // A picture shown while a seek is still running does not count.
    return QTest::qWaitFor([&] { return !window_->FFPlayer().Seeking() && ShownFrame() == index; }, timeout_ms);
}

bool ReclipWindow::PauseAndWait()
{
    // Pause is called only when the player is not already paused.
    if (!window_->FFPlayer().Paused()) {
        window_->FFPlayer().Pause();
    }
    // The wait needs both the player's own Paused and the window's recorded psPause, so the window
    // has handled the change as well.
    return QTest::qWaitFor(
        [this] { return window_->FFPlayer().Paused() && window_->State().LastPlayerState == media::psPause; }, 10000);
}

} // namespace reciptest
