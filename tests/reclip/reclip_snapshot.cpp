// Pictures of reclip's main window doing the whole road with the mouse, for
// looking at it as a user sees it under a display server (or Xvfb):
//
//   reclip_snapshot folder
//
// opens a made-up 640 x 480 clip with sound through Open Video, lets it
// play, drags the start and end handles, drags the crop frame's corner,
// types a brightness, takes a snapshot from the video panel's menu and shows
// the "Encoder" page. Every stage leaves a picture of the screen in
// `folder`; the events log is printed at the end.
#include "ReclipWindowFixture.h"

#include "cropeditor/CropEditor.h"
#include "cropeditor/CropField.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include <cstdio>

namespace {

QString Folder;
int Stage = 0;

void Shoot(reciptest::ReclipWindow& window, const char* name)
{
    // The picture of the player's last seek is on screen before the grab.
    (void)QTest::qWaitFor([&] { return !window->FFPlayer().Seeking(); }, 10000);
    QCoreApplication::processEvents();
    const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
    const QString path = QDir(Folder).filePath(QStringLiteral("%1-%2.png").arg(++Stage, 2, 10, QChar(u'0')).arg(
        QLatin1String(name)));
    if (!screen.save(path)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
    }
    std::printf("%s: %s | TrimStart %lld TrimEnd %lld | crop %g %g %g %g\n", qPrintable(path),
                qPrintable(window->LabelStatus()->text()), static_cast<long long>(window->TrimStart()),
                static_cast<long long>(window->TrimEnd()), window->CropEdits().edLeft->value(),
                window->CropEdits().edTop->value(), window->CropEdits().edWidth->value(),
                window->CropEdits().edHeight->value());
    std::fflush(stdout);
}

// The place of `widget`'s point `at` in the window, where the mouse goes.
QPoint In(reciptest::ReclipWindow& window, QWidget* widget, QPoint at)
{
    return widget->mapTo(window.get(), at);
}

void Click(reciptest::ReclipWindow& window, QWidget* widget, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(window->windowHandle(), button, {}, In(window, widget, widget->rect().center()));
}

void Drag(reciptest::ReclipWindow& window, QWidget* widget, QPoint from, QPoint by)
{
    QWindow* handle = window->windowHandle();
    const QPoint start = In(window, widget, from);
    QTest::mousePress(handle, Qt::LeftButton, {}, start);
    constexpr int kSteps = 8;
    for (int i = 1; i <= kSteps; ++i) {
        QTest::mouseMove(handle, start + by * i / kSteps);
        // A trim handle seeks on every move: let the player get there.
        (void)QTest::qWaitFor([&] { return !window->FFPlayer().Seeking(); }, 10000);
    }
    QTest::mouseRelease(handle, Qt::LeftButton, {}, start + by);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: reclip_snapshot folder\n");
        return 2;
    }
    Folder = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(Folder);

    const QString clip = QDir(Folder).filePath(QStringLiteral("road.mp4"));
    const QString error = testsupport::RunFfmpeg(
        {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", "testsrc2=s=640x480:r=25:d=8", "-f",
         "lavfi", "-i", "sine=frequency=440:duration=8", "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt",
         "yuv420p", "-c:a", "aac", clip});
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    reciptest::ReclipWindow window;
    Shoot(window, "start");

    window.dialogs().QueueFile(clip);
    Click(window, window->OpenButton());
    (void)QTest::qWaitFor([&] { return window->LastPTS() > 1000000; }, 20000);
    Shoot(window, "playing");

    QLabel* start = window->imgTrimLeft();
    Drag(window, start, QPoint(10, 5), QPoint(100, 0));
    (void)QTest::qWaitFor([&] { return !window->State().LeftLive; }, 10000);
    Shoot(window, "start-handle-dragged");

    QLabel* end = window->imgTrimRight();
    Drag(window, end, QPoint(10, 5), QPoint(-120, 0));
    (void)QTest::qWaitFor([&] { return !window->State().RightLive; }, 10000);
    Shoot(window, "end-handle-dragged");

    Click(window, window->PauseButton());
    QWidget* corner = window->CropArea().handle(cropeditor::CropHandleId::RightBottom);
    Drag(window, corner, QPoint(2, 2), QPoint(-90, -60));
    Shoot(window, "crop-corner-dragged");

    QSpinBox* brightness = window->edBrightness();
    Click(window, brightness);
    brightness->selectAll();
    QTest::keyClicks(brightness, QStringLiteral("60"));
    QTest::keyClick(brightness, Qt::Key_Tab);
    Click(window, window->PlayButton());
    const qint64 playedFrom = window->LastPTS();
    (void)QTest::qWaitFor([&] { return window->LastPTS() > playedFrom + 500000; }, 10000);
    Shoot(window, "brightness-60");

    Click(window, window->PauseButton());
    Click(window, window->VideoViewPanel(), Qt::RightButton);
    (void)QTest::qWaitFor([&] { return window->spSkinPopupMenu1()->isVisible(); }, 10000);
    Shoot(window, "panel-menu");
    QMenu* menu = window->spSkinPopupMenu1();
    QAction* snapshot = menu->actions().value(0);
    const QString shot = QDir(window->SnapshotFolder()).filePath(QStringLiteral("1.jpg"));
    QTest::mouseClick(menu->windowHandle(), Qt::LeftButton, {}, menu->actionGeometry(snapshot).center());
    (void)QTest::qWaitFor([&] { return QFile::exists(shot); }, 10000);
    std::printf("snapshot %s: %dx%d\n", QFile::exists(shot) ? "written" : "MISSING", QImage(shot).width(),
                QImage(shot).height());
    QImage(shot).save(QDir(Folder).filePath(QStringLiteral("snapshot-1.png")));

    QTabBar* tabs = window->ConvModePage()->tabBar();
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, In(window, tabs, tabs->tabRect(0).center()));
    Shoot(window, "encoder-page");

    for (const QString& line : window->Log().Lines()) {
        std::printf("%s\n", qPrintable(line));
    }
    return 0;
}
