// media-convert: one conversion through the same converter reclip uses (the
// media module in the LibAV folder beside this program). Prints a line per
// progress event and, at the end, "frames=… duration_us=… bytes=…". A bad
// input, a refused setting or a failed conversion gives the reason on one
// line and exit status 2.
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

#include <csignal>
#include <cstdio>

#include "media/convert/tool/ConvertArguments.h"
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
    // A file-size limit then ends a write with an error that is reported,
    // instead of ending the process with the output half written.
    std::signal(SIGXFSZ, SIG_IGN);
    QCoreApplication app(argc, argv);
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
    QObject::connect(&encoder, &media::TFFEncoder::OnProgress, [&](const media::TProgressInfo& info) {
        last = info;
        out << "progress frame=" << info.FrameNumber << " duration_us=" << info.CurrentDuration << "/"
            << info.TotalDuration << " size=" << info.CurrentSize << " fps=" << info.FPS << Qt::endl;
    });
    QObject::connect(&encoder, &media::TFFEncoder::OnTerminate, [&](const media::TTerminateInfo& info) {
        end = info;
        app.quit();
    });
    if (!encoder.Start(1))
        return Fail(encoder.LastErrMsg());
    app.exec();
    if (end.Exception)
        return Fail(end.ExceptionMsg);
    out << "frames=" << last.FrameNumber << " duration_us=" << last.CurrentDuration << " bytes=" << last.CurrentSize
        << Qt::endl;
    return 0;
}
