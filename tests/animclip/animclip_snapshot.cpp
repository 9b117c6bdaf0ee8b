// Pictures of animclip's main window, for looking at it as a user sees it
// under a real display server (or Xvfb).
//
//   animclip_snapshot window.png [screen.png]
//       the window playing a made-up clip; the second picture, when asked
//       for, is the whole screen as the display server shows it.
//   animclip_snapshot --road folder [video]
//       the whole road of a GIF with the mouse: Open (a made-up 640 x 480
//       clip, or `video`, at least 4 s long), the clip 1 s to 4 s, a crop of
//       320 x 240 at (160, 120), alternation on, Start, the end at the clip
//       end; pictures of the window at each stage, a sheet of the GIF's
//       frames as Qt reads them, and the GIF's figures (bytes, frames, time
//       to assemble).
#include "AnimclipWindowFixture.h"

#include "MediaClip.h"
#include "animclip/TForm1.h"
#include "cropeditor/CropField.h"
#include "gifencoder/TGIFDocument.h"
#include "shell/ProgramStart.h"
#include "shell/TProcForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <vector>

namespace {

QString MakeTestClip(const QString& path, int seconds)
{
    return testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                   QStringLiteral("testsrc2=s=640x480:r=25:d=%1").arg(seconds), "-c:v", "libx264",
                                   "-preset", "ultrafast", "-pix_fmt", "yuv420p", path});
}

bool Save(const QPixmap& picture, const QString& path)
{
    if (!picture.save(path)) {
        std::fprintf(stderr, "cannot save %s\n", qPrintable(path));
        return false;
    }
    return true;
}

void PrintLog(const animclip::TForm1& window)
{
    for (const QString& line : window.Log().Lines()) {
        std::printf("%s\n", qPrintable(line));
    }
}

int Playing(const QString& windowPath, const QString& screenPath)
{
    QTemporaryDir clips;
    const QString clip = clips.filePath(QStringLiteral("testsrc.mp4"));
    if (const QString error = MakeTestClip(clip, 6); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    animtest::WindowUnderTest window;
    window.Open(clip);
    window.Click("PlayButton");
    QTest::qWait(1500);
    if (!Save(window->grab(), windowPath)) {
        return 1;
    }
    if (!screenPath.isEmpty() && !Save(QGuiApplication::primaryScreen()->grabWindow(0), screenPath)) {
        return 1;
    }
    PrintLog(*window);
    return 0;
}

// --- the road of a GIF ----------------------------------------------------

void Type(QWidget* field, const QString& text)
{
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(field, text);
    QTest::keyClick(field, Qt::Key_Return);
}

void TypeTime(QLineEdit* edit, const QString& time)
{
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_Home);
    QTest::keyClicks(edit, QString(time).remove(u':'));
    QTest::keyClick(edit, Qt::Key_Return);
}

// How long the processing window is on screen: the assembly.
class ProcessingClock : public QObject {
public:
    qint64 shown_ms = -1;
    qint64 hidden_ms = -1;
    QElapsedTimer clock;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            shown_ms = clock.elapsed();
        } else if (event->type() == QEvent::Hide && shown_ms >= 0) {
            hidden_ms = clock.elapsed();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The GIF's frames side by side, as Qt's own GIF reader shows them, on a
// grey chequer so that transparent parts show.
QImage FrameSheet(const QString& gifPath, int& frames)
{
    QImageReader reader(gifPath);
    std::vector<QImage> pictures;
    for (QImage picture = reader.read(); !picture.isNull(); picture = reader.read()) {
        pictures.push_back(picture);
    }
    frames = static_cast<int>(pictures.size());
    if (pictures.empty()) {
        return {};
    }
    constexpr int kColumns = 10;
    const QSize cell = pictures.front().size() + QSize(4, 4);
    const int rows = (frames + kColumns - 1) / kColumns;
    QImage sheet(cell.width() * kColumns, cell.height() * rows, QImage::Format_RGB32);
    QPainter painter(&sheet);
    for (int y = 0; y < sheet.height(); y += 8) {
        for (int x = 0; x < sheet.width(); x += 8) {
            painter.fillRect(x, y, 8, 8, ((x + y) / 8) % 2 ? QColor(200, 200, 200) : QColor(150, 150, 150));
        }
    }
    for (int i = 0; i < frames; ++i) {
        painter.drawImage((i % kColumns) * cell.width() + 2, (i / kColumns) * cell.height() + 2,
                          pictures[static_cast<std::size_t>(i)]);
    }
    return sheet;
}

int Road(const QString& folder, const QString& video)
{
    QTemporaryDir clips;
    const QString clip = video.isEmpty() ? clips.filePath(QStringLiteral("testsrc.mp4")) : video;
    if (const QString error = video.isEmpty() ? MakeTestClip(clip, 8) : QString(); !error.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    animtest::WindowUnderTest window;
    const auto shoot = [&window, &folder](const char* name) {
        return Save(window->grab(), folder + u'/' + QLatin1String(name) + QStringLiteral(".png"));
    };
    window.harness().dialogs.QueueFile(clip); // the open dialog's answer
    window.Click("OpenButton");
    TypeTime(window->TimeStart(), QStringLiteral("00:00:01"));
    TypeTime(window->TimeEnd(), QStringLiteral("00:00:04"));
    Type(window->CropEdits().edLeft, QStringLiteral("160"));
    Type(window->CropEdits().edTop, QStringLiteral("120"));
    Type(window->CropEdits().edWidth, QStringLiteral("320"));
    Type(window->CropEdits().edHeight, QStringLiteral("240"));
    QTest::mouseClick(window->spSkinCheckRadioBox3(), Qt::LeftButton);
    if (!shoot("1-ready")) {
        return 1;
    }

    ProcessingClock processing;
    processing.clock.start();
    window->ProcForm()->installEventFilter(&processing);
    window.Click("StartConvertButton");
    const qint64 started_ms = processing.clock.elapsed();
    QTest::qWait(1500);
    if (!shoot("2-recording")) {
        return 1;
    }
    while (window->StopConvertButton()->isVisible() && processing.clock.elapsed() < 30000) {
        QTest::qWait(20);
    }
    QTest::qWait(200);
    if (!shoot("3-done")) {
        return 1;
    }

    const QString gifPath = window.harness().home.Path(QStringLiteral(".local/share/Tavrelin/Vantorel/out.gif"));
    int frames = 0;
    const QImage sheet = FrameSheet(gifPath, frames);
    if (sheet.isNull() || !sheet.save(folder + QStringLiteral("/4-gif-frames.png"))) {
        std::fprintf(stderr, "no GIF to show at %s\n", qPrintable(gifPath));
        return 1;
    }
    PrintLog(*window);
    std::printf("\nout.gif: %lld bytes, %d frames (%d in the document), recorded for %lld ms, assembled in %lld ms\n",
                static_cast<long long>(QFileInfo(gifPath).size()), frames,
                window->FImage() ? window->FImage()->Images().Count() : 0, processing.shown_ms - started_ms,
                processing.hidden_ms - processing.shown_ms);
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    shell::PrepareApplication(app);
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if ((arguments.size() == 2 || arguments.size() == 3) && arguments[0] == QStringLiteral("--road")) {
        return Road(arguments[1], arguments.value(2));
    }
    if (arguments.size() == 1 || arguments.size() == 2) {
        return Playing(arguments[0], arguments.value(1));
    }
    std::fprintf(stderr, "usage: animclip_snapshot window.png [screen.png]\n"
                         "       animclip_snapshot --road folder [video]\n");
    return 2;
}
