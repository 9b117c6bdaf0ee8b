#include "AnimclipWindowFixture.h"

#include "media/vfplayer/TVFMediaPlayer.h"
#include "shell/ProgramStart.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>

namespace animtest {

QString ClipShelf::Clip(const QString& name, const testsupport::ClipOptions& options, QString& error)
{
    if (const auto found = made_.constFind(name); found != made_.constEnd()) {
        return *found;
    }
    const QString path = dir_.filePath(name);
    error = testsupport::MakeClip(path, options);
    if (!error.isEmpty()) {
        return {};
    }
    made_.insert(name, path);
    return path;
}

QString ClipShelf::NotAVideo()
{
    const QString path = dir_.filePath(QStringLiteral("letter.mp4"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("Dear reader, this is no video at all.\n");
    }
    return path;
}

WindowUnderTest::WindowUnderTest()
{
    QApplication::setQuitOnLastWindowClosed(false);
    harness_.home.InstallData(shell::Program::Animclip);
    window_ = std::make_unique<animclip::TForm1>(harness_.Context());
    shell::CreateForms(*window_);
    window_->show();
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
    QStringList lines;
    const QStringList& all = window_->Log().Lines();
    for (qsizetype i = seenLines_; i < all.size(); ++i) {
        QString line = all[i];
        if (line.startsWith(kTimePrefix)) {
            line.remove(0, kTimePrefix.size());
        }
        lines << line;
    }
    seenLines_ = all.size();
    return lines;
}

void WindowUnderTest::Click(const char* objectName)
{
    auto* button = window_->findChild<QAbstractButton*>(QLatin1String(objectName));
    QVERIFY2(button, objectName);
    QVERIFY2(button->isVisible(), objectName);
    QTest::mouseClick(button, Qt::LeftButton);
}

void WindowUnderTest::Trigger(const char* objectName)
{
    auto* action = window_->findChild<QAction*>(QLatin1String(objectName));
    QVERIFY2(action, objectName);
    action->trigger();
}

int WindowUnderTest::Position_ms() const
{
    return window_->MediaPlayer1()->Position_Get_Time();
}

bool WindowUnderTest::WaitForPlayback(int by_ms, int timeout_ms)
{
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
