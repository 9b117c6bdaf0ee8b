// media-convert: one conversion through the same converter reclip uses (the
// media module in the LibAV folder beside this program). Prints a line per
// progress event and, at the end, "frames=… duration_us=… bytes=…". A bad
// input, a refused setting or a failed conversion gives the reason on one
// line and exit status 2. SIGINT or SIGTERM stops the conversion as Stop
// does (the file is closed with its trailer): "stopped frames=…" and exit
// status 128 + the signal's number; a second signal ends the process at once.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTextStream>

#include <csignal>
#include <cstdio>
#include <cstring>

#include <unistd.h>

#include "media/convert/tool/ConvertArguments.h"
#include "media/convert/tool/ProgressBar.h"
#include "media/convert/tool/StopSignals.h"
#include "media/ffplayer/TFFEncoder.h"
#include "media/ffplayer/TFFPlayer.h"

namespace {

int Fail(const QString& reason)
{
    QTextStream(stderr) << "media-convert: " << QString(reason).replace('\n', ' ') << "\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s\n", qPrintable(media::ConvertUsage()));
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("media-convert %s\n", VANTOREL_VERSION);
        return 0;
    }
    // A file-size limit then ends a write with an error that is reported,
    // instead of ending the process with the output half written.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
    media::StopSignals stopSignals;
    if (!stopSignals.Installed())
        return Fail("cannot set up the handling of SIGINT and SIGTERM");
    media::ConvertArguments arguments;
    QString error;
    if (!media::ParseConvertArguments(app.arguments().mid(1), arguments, error))
        return Fail(error);

    media::TFFPlayer loader;
    if (!loader.LoadAVLib(QDir(QCoreApplication::applicationDirPath()).filePath("LibAV"), false))
        return Fail("Error Loading AV Lib: " + loader.LastErrMsg());

    media::TFFEncoder encoder;
    const int task = encoder.AddTask(arguments.inputFile, arguments.input);
    if (task < 0)
        return Fail(encoder.LastErrMsg());
    if (!encoder.SetOutputFile(task, arguments.outputFile, arguments.output))
        return Fail(encoder.LastErrMsg());

    QTextStream out(stdout);
    media::TProgressInfo last;
    media::TTerminateInfo end;
    // A terminal gets one bar redrawn in place; anything else a line per event.
    const bool terminal = isatty(STDOUT_FILENO) == 1;
    QElapsedTimer elapsed;
    elapsed.start();
    QObject::connect(&encoder, &media::TFFEncoder::OnProgress, [&](const media::TProgressInfo& info) {
        last = info;
        if (terminal) {
            out << '\r'
                << QString::fromStdString(media::ProgressBarLine(info.CurrentDuration, info.TotalDuration,
                                                                 static_cast<double>(elapsed.elapsed()) / 1000.0))
                << Qt::flush;
            return;
        }
        out << "progress frame=" << info.FrameNumber << " duration_us=" << info.CurrentDuration << "/"
            << info.TotalDuration << " size=" << info.CurrentSize << " fps=" << info.FPS << Qt::endl;
    });
    QObject::connect(&encoder, &media::TFFEncoder::OnTerminate, [&](const media::TTerminateInfo& info) {
        end = info;
        app.quit();
    });
    QObject::connect(&stopSignals, &media::StopSignals::Requested, [&] { encoder.Stop(false); });
    if (!encoder.Start(1))
        return Fail(encoder.LastErrMsg());
    app.exec();
    if (terminal)
        out << Qt::endl;
    if (end.Exception)
        return Fail(end.ExceptionMsg);
    const bool stopped = stopSignals.Received() != 0 && !end.Finished;
    out << (stopped ? "stopped " : "") << "frames=" << last.FrameNumber << " duration_us=" << last.CurrentDuration
        << " bytes=" << last.CurrentSize << Qt::endl;
    return stopped ? 128 + stopSignals.Received() : 0;
}
