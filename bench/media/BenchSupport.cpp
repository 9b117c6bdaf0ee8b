/*
 * Drives the ffmpeg and ffprobe programs found on the search path to make an H.264 test clip with
 * sound, time an ffmpeg run and count a clip's video frames; it also reads this process's own CPU
 * time. Every external call goes through Run, which waits, requires a normal zero exit and prints
 * the program's error output on failure. Callers then return an empty path, -1.0 or -1.
 */
#include "BenchSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QStandardPaths>

#include <sys/resource.h>

#include <cstdio>

namespace bench {

namespace {

bool Run(const QString& program, const QStringList& arguments, QByteArray* output = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // 600000 ms is ten minutes, and a timeout, a crash or a non-zero exit all count as failure.
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program),
                     process.readAllStandardError().constData());
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

} // namespace

QString Make720pClip(const QString& folder, int seconds)
{
    return MakeH264Clip(folder, 1280, 720, seconds);
}

QString MakeH264Clip(const QString& folder, int width, int height, int seconds)
{
    // The name holds only height and length, so two widths with the same height share one path and
    // the later run overwrites it.
    const QString path = QDir(folder).filePath(QString("bench%1p-%2s.mp4").arg(height).arg(seconds));
    const QString duration = QString::number(seconds);
    const QString size = QString("%1x%2").arg(width).arg(height);
    const QStringList arguments{"-hide_banner", "-loglevel", "error", "-y",
                                "-f", "lavfi", "-i", "testsrc2=s=" + size + ":r=30:d=" + duration,
                                "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=48000:d=" + duration,
                                "-c:v", "libx264", "-preset", "veryfast", "-g", "60", "-keyint_min", "60",
                                "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a", "128k", path};
    if (!Run(QStandardPaths::findExecutable("ffmpeg"), arguments))
        return QString();
    return path;
}

double TimeFfmpeg_s(const QStringList& arguments)
{
    QElapsedTimer timer;
    timer.start();
    if (!Run(QStandardPaths::findExecutable("ffmpeg"), QStringList{"-hide_banner", "-loglevel", "error"} + arguments))
        return -1.0;
    // Wall time, including process start-up.
    return timer.nsecsElapsed() / 1e9;
}

double ProcessCpu_s()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    // User plus system time of this process; RUSAGE_SELF leaves out child processes such as
    // ffmpeg.
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

int CountFrames(const QString& clip)
{
    QByteArray output;
    if (!Run(QStandardPaths::findExecutable("ffprobe"),
             {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries", "stream=nb_read_frames",
              "-of", "default=nokey=1:noprint_wrappers=1", clip},
             &output))
        return -1;
    // A reply that is not a number converts to 0.
    return output.trimmed().toInt();
}

} // namespace bench
