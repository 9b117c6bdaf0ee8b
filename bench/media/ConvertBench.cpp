// Converting with our engine against the ffmpeg command given the same
// settings (encoders, bitrates, rate, sample rate, the filter chain crop + pad
// + scale), on the same 10 s 640 x 480 clip at 25 fps (the output rate, so
// both keep every frame and the PSNR compares the same pictures), for three targets: FLV (flv +
// libmp3lame), MP4 (libx264 + aac) and AVI (libxvid + libmp3lame). Prints per
// target the median wall time of both, their ratio, both file sizes and the
// PSNR of each output against the same reference (the source through the
// same chain, losslessly). Goal: ratio <= 1.02, sizes within 2 %, PSNR within
// 0.2 dB. The worst ratio comes last as "ratio convert_vs_ffmpeg=X".
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <vector>

#include "media/convert/ConversionEngine.h"

extern "C" {
#include <libavutil/log.h>
}

namespace {

constexpr int kRounds = 3;
const char* const kChain = "crop=600:440:20:20,pad=782:440:91:0:black,scale=480:270";

struct Target {
    const char* name;
    const char* extension;
    const char* videoCodec;
    const char* audioCodec;
};

const Target kTargets[] = {
    {"flv", ".flv", "flv", "libmp3lame"},
    {"mp4", ".mp4", "libx264", "aac"},
    {"avi", ".avi", "libxvid", "libmp3lame"},
};

bool RunFfmpeg(const QStringList& arguments, QByteArray* errorOutput = nullptr)
{
    QProcess process;
    process.start(QStandardPaths::findExecutable("ffmpeg"), QStringList{"-hide_banner", "-y"} + arguments);
    if (!process.waitForFinished(600000) || process.exitCode() != 0) {
        std::fprintf(stderr, "ffmpeg failed: %s\n", process.readAllStandardError().constData());
        return false;
    }
    if (errorOutput)
        *errorOutput = process.readAllStandardError();
    return true;
}

QString MakeClip(const QString& folder)
{
    const QString path = QDir(folder).filePath("bench640x480.mp4");
    const bool made = RunFfmpeg({"-loglevel", "error", "-f", "lavfi", "-i", "testsrc2=s=640x480:r=25:d=10", "-f",
                                 "lavfi", "-i", "sine=frequency=440:sample_rate=44100:d=10", "-c:v", "libx264",
                                 "-preset", "veryfast", "-g", "60", "-pix_fmt", "yuv420p", "-c:a", "aac", "-b:a",
                                 "128k", path});
    return made ? path : QString();
}

media::OutputSettings Settings(const Target& target)
{
    media::OutputSettings options;
    options.VideoCodec = target.videoCodec;
    options.AudioCodec = target.audioCodec;
    options.VideoBitrate = 800000;
    options.AudioBitrate = 96000;
    options.FrameRate = "25";
    options.AudioSampleRate = 44100;
    options.AudioChannels = 2;
    options.VideoFilters = kChain;
    return options;
}

QStringList FfmpegSettings(const Target& target, const QString& clip, const QString& file)
{
    return {"-loglevel", "error", "-i", clip, "-vf", kChain, "-c:v", target.videoCodec, "-b:v", "800k", "-r",
            "25", "-c:a", target.audioCodec, "-b:a", "96k", "-ar", "44100", "-ac", "2", file};
}

// One conversion through the engine, start to end; wall seconds or -1.
double TimeOurs_s(const Target& target, const QString& clip, const QString& file)
{
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    bool failed = false;
    QElapsedTimer timer;
    timer.start();
    media::ConversionEngine engine([&](const media::EngineNote& note) {
        if (!note.terminate)
            return;
        std::lock_guard lock(mutex);
        done = true;
        failed = note.end.Exception;
        if (failed)
            std::fprintf(stderr, "%s\n", note.end.ExceptionMsg.c_str());
        ended.notify_all();
    });
    std::string error;
    const int task = engine.AddTask(clip.toStdString(), media::InputSettings{}, error);
    if (task < 0 || !engine.SetOutputFile(task, file.toStdString(), Settings(target), error) ||
        !engine.Start(1, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return -1;
    }
    {
        std::unique_lock lock(mutex);
        ended.wait_for(lock, std::chrono::minutes(10), [&] { return done; });
    }
    engine.Stop(true);
    return done && !failed ? timer.nsecsElapsed() / 1e9 : -1;
}

double TimeFfmpeg_s(const Target& target, const QString& clip, const QString& file)
{
    QElapsedTimer timer;
    timer.start();
    return RunFfmpeg(FfmpegSettings(target, clip, file)) ? timer.nsecsElapsed() / 1e9 : -1;
}

// Average PSNR (dB) of `file` against `reference`, frame by frame.
double Psnr(const QString& file, const QString& reference)
{
    QByteArray log;
    if (!RunFfmpeg({"-loglevel", "info", "-i", file, "-i", reference, "-lavfi", "[0:v][1:v]psnr", "-f", "null", "-"},
                   &log))
        return -1;
    const QRegularExpressionMatch match = QRegularExpression("average:([0-9.]+|inf)").match(QString::fromUtf8(log));
    return match.hasMatch() ? match.captured(1).toDouble() : -1;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    av_log_set_level(AV_LOG_ERROR); // the encoders' own reports, as ffmpeg is run with -loglevel error
    QTemporaryDir dir;
    const QString clip = MakeClip(dir.path());
    if (clip.isEmpty())
        return 1;
    const QString reference = dir.filePath("reference.mkv");
    if (!RunFfmpeg({"-loglevel", "error", "-i", clip, "-vf", kChain, "-r", "25", "-an", "-c:v", "ffv1", reference}))
        return 1;

    double worst = 0;
    for (const Target& target : kTargets) {
        const QString ours = dir.filePath(QString("ours") + target.extension);
        const QString theirs = dir.filePath(QString("ffmpeg") + target.extension);
        std::vector<double> oursTimes;
        std::vector<double> theirTimes;
        for (int round = 0; round < kRounds; ++round) {
            const double peer_s = TimeFfmpeg_s(target, clip, theirs);
            const double ours_s = TimeOurs_s(target, clip, ours);
            if (peer_s < 0 || ours_s < 0)
                return 1;
            theirTimes.push_back(peer_s);
            oursTimes.push_back(ours_s);
        }
        const double ours_s = Median(oursTimes);
        const double peer_s = Median(theirTimes);
        const double ratio = ours_s / peer_s;
        worst = std::max(worst, ratio);
        const qint64 oursBytes = QFileInfo(ours).size();
        const qint64 theirBytes = QFileInfo(theirs).size();
        std::printf("%s: ours %.3f s, ffmpeg %.3f s, ratio %.3f; size ours %lld B, ffmpeg %lld B (%+.2f %%); "
                    "PSNR ours %.3f dB, ffmpeg %.3f dB\n",
                    target.name, ours_s, peer_s, ratio, static_cast<long long>(oursBytes),
                    static_cast<long long>(theirBytes), 100.0 * (oursBytes - theirBytes) / theirBytes,
                    Psnr(ours, reference), Psnr(theirs, reference));
        std::fflush(stdout);
    }
    std::printf("ratio convert_vs_ffmpeg=%.3f\n", worst);
    return 0;
}
