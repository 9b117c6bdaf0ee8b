/*
 * Builds ffmpeg command lines from ClipOptions and runs them to write test clips in which every
 * frame paints its own frame number as a grid of white and black cells. EncodeArguments puts
 * together the inputs (a lavfi video source with the pattern filter, a sine tone, or both) and the
 * encoder settings. RunFfmpeg executes the command and turns any failure into text. MakeClip adds
 * a second, stream-copying pass when a rotation is asked for. ReadFrameIndex and FrameIndexAt let
 * a test compare the frame a player shows with the frame expected at a time.
 */
#include "MediaClip.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

namespace testsupport {

namespace {

constexpr int kColumns = 8;
// 8 columns by 2 rows give 16 bits, so frame numbers 0 to 65535 can be told apart.
constexpr int kRows = 2;
constexpr int kFfmpegTimeout_ms = 60000;

QString VideoSource(const ClipOptions& o)
{
    // With the default options this gives "nullsrc=s=160x120:r=25:d=2.000," followed by the
    // pattern filter.
    QString source = QString("nullsrc=s=%1x%2:r=%3:d=%4,%5")
                         .arg(o.width)
                         .arg(o.height)
                         .arg(o.fps)
                         .arg(QString::number(o.seconds, 'f', 3), FrameIndexPattern());
    if (!o.sampleAspect.isEmpty())
        source += ",setsar=" + o.sampleAspect;
    return source;
}

QStringList EncodeArguments(const QString& path, const ClipOptions& o)
{
    QStringList arguments{"-hide_banner", "-loglevel", "error", "-y"};
    // soundOnly drops the video input and every video option below, so the file holds only the
    // tone.
    if (!o.soundOnly)
        arguments << "-f" << "lavfi" << "-i" << VideoSource(o);
    if (o.sound || o.soundOnly)
        arguments << "-f" << "lavfi" << "-i"
                  << QString("sine=frequency=440:sample_rate=44100:duration=%1").arg(o.seconds, 0, 'f', 3);
    if (!o.soundOnly) {
        arguments << "-c:v" << o.videoCodec << "-pix_fmt" << o.pixelFormat;
        if (o.videoCodec == "libx264")
            arguments << "-preset" << o.encoderPreset;
        // Giving -g and -keyint_min the same value asks for key frames at that spacing, e.g. every
        // 25 frames.
        if (o.keyframeInterval > 0)
            arguments << "-g" << QString::number(o.keyframeInterval) << "-keyint_min"
                      << QString::number(o.keyframeInterval);
    }
    if (o.sound || o.soundOnly)
        arguments << "-c:a" << "aac" << "-b:a" << "64k";
    if (o.moovAtFront)
        arguments << "-movflags" << "+faststart";
    arguments << path;
    return arguments;
}

} // namespace

QString RunFfmpeg(const QStringList& arguments)
{
    const QString ffmpeg = QStandardPaths::findExecutable("ffmpeg");
    if (ffmpeg.isEmpty())
        return "the ffmpeg command is not installed";
    QProcess process;
    process.start(ffmpeg, arguments);
    // On timeout the process is killed and waited for before returning, so it is not left running.
    if (!process.waitForFinished(kFfmpegTimeout_ms)) {
        process.kill();
        process.waitForFinished();
        return "ffmpeg did not finish: " + arguments.join(' ');
    }
    // A crash or a non-zero exit returns ffmpeg's stderr, which "-loglevel error" limits to error
    // messages.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return "ffmpeg failed: " + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return QString();
}

QString MakeClip(const QString& path, const ClipOptions& options)
{
    if (options.rotation_deg == 0)
        return RunFfmpeg(EncodeArguments(path, options));
    // The display matrix is written when copying the streams into a new file.
    const QString upright = path + ".upright." + QFileInfo(path).suffix();
    ClipOptions plain = options;
    plain.rotation_deg = 0;
    QString error = RunFfmpeg(EncodeArguments(upright, plain));
    if (error.isEmpty())
        error = RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-i", upright, "-c", "copy",
                           "-metadata:s:v:0", QString("rotate=%1").arg(options.rotation_deg), path});
    // The intermediate file is removed whether or not either pass failed.
    QFile::remove(upright);
    return error;
}

QString ClipAt(const QString& path, const ClipOptions& options)
{
    // An existing file is reused as it is, even if other options made it; on failure the path is
    // still returned.
    if (!QFileInfo::exists(path)) {
        const QString error = MakeClip(path, options);
        if (!error.isEmpty())
            qWarning("%s", qPrintable(error));
    }
    return path;
}

QString FrameIndexPattern()
{
    // lum of pixel (X, Y): bit (8 * row + column) of the frame number N.
    return QString("geq=lum='if(bitand(N\\,pow(2\\,floor(X*%1/W)+%1*floor(Y*%2/H)))\\,235\\,16)':cb=128:cr=128")
        .arg(kColumns)
        .arg(kRows);
}

int ReadFrameIndex(const QImage& picture)
{
    if (picture.isNull())
        return -1;
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    int index = 0;
    for (int row = 0; row < kRows; ++row)
        for (int column = 0; column < kColumns; ++column) {
            // The centre of each cell: in a picture 160 wide, column 0 is at 1*160/16 = 10 and
            // column 7 is at 15*160/16 = 150.
            const int cx = (2 * column + 1) * rgb.width() / (2 * kColumns);
            const int cy = (2 * row + 1) * rgb.height() / (2 * kRows);
            // The middle of the cell, away from edges blurred by scaling.
            int sum = 0;
            int count = 0;
            // Averaging a 3x3 block, clamped to the picture, evens out compression noise.
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int x = std::clamp(cx + dx, 0, rgb.width() - 1);
                    const int y = std::clamp(cy + dy, 0, rgb.height() - 1);
                    sum += qGray(rgb.pixel(x, y));
                    ++count;
                }
            const int level = sum / count;
            // Levels from 41 to 199 mean the cell is neither black nor white (for example, a
            // blended picture or one without the pattern), so no index is claimed.
            if (level > 40 && level < 200)
                return -1;
            if (level >= 200)
                index |= 1 << (kColumns * row + column);
        }
    return index;
}

int FrameIndexAt(qint64 time_ms, int fps, int frameCount)
{
    // For example, 1999 ms at 25 fps gives 1999*25/1000 = 49 by truncation, the last frame of a 2
    // s clip; negative times map to frame 0.
    const qint64 index = time_ms < 0 ? 0 : time_ms * fps / 1000;
    return static_cast<int>(std::clamp<qint64>(index, 0, frameCount - 1));
}

} // namespace testsupport
