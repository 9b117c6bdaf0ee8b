// Shows animclip's main window playing a made-up clip and saves a picture of
// the window: `animclip_snapshot window.png [screen.png]`; the second picture,
// when asked for, is the whole screen as the display server shows it. Run it
// under a real display server (or Xvfb) to look at the window as a user sees
// it.
#include "AnimclipWindowFixture.h"

#include "MediaClip.h"
#include "animclip/TForm1.h"
#include "shell/ProgramStart.h"

#include <QApplication>
#include <QScreen>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    shell::PrepareApplication(app);
    if (argc < 2) {
        std::fprintf(stderr, "usage: animclip_snapshot window.png [screen.png]\n");
        return 2;
    }
    QTemporaryDir clips;
    const QString clip = clips.filePath(QStringLiteral("testsrc.mp4"));
    const QString error = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                                  "testsrc2=s=640x480:r=25:d=6", "-c:v", "libx264", "-preset",
                                                  "ultrafast", "-pix_fmt", "yuv420p", clip});
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    animtest::WindowUnderTest window;
    window.Open(clip);
    window.Click("PlayButton");
    QTest::qWait(1500);
    const QPixmap picture = window->grab();
    if (!picture.save(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "cannot save %s\n", argv[1]);
        return 1;
    }
    if (argc > 2) {
        const QPixmap screen = QGuiApplication::primaryScreen()->grabWindow(0);
        if (!screen.save(QString::fromLocal8Bit(argv[2]))) {
            std::fprintf(stderr, "cannot save %s\n", argv[2]);
            return 1;
        }
    }
    for (const QString& line : window->Log().Lines()) {
        std::printf("%s\n", qPrintable(line));
    }
    return 0;
}
