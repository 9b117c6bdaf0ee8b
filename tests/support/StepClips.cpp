/*
 * Makes and describes the step clips in a folder. StepClip encodes a fixed-rate clip through
 * MakeClip, or the variable-rate one through RunFfmpeg, once per file. The other functions work
 * out, from fps alone, the frame timings those encodes produce, so a test can predict which frame
 * a time shows. An fps of 0 or below selects the variable-rate clip.
 */
#include "StepClips.h"

#include "MediaClip.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

namespace testsupport {

namespace {

QString MakeVariableRateClip(const QString& path)
{
    // setpts stamps frame N at N*33 ms, plus 10 ms on odd frames: 0, 43, 66, 109 ms, so the gaps
    // alternate 43 and 23 ms. Passthrough and a 1/1000 time base keep those stamps unchanged in
    // the file.
    return RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                      QString("nullsrc=s=160x120:r=30:d=%1,%2,settb=1/1000,setpts='(N*33+mod(N\\,2)*10)/1000/TB'")
                          .arg(kStepClipSeconds)
                          .arg(FrameIndexPattern()),
                      "-fps_mode", "passthrough", "-enc_time_base:v", "1:1000", "-video_track_timescale", "1000",
                      "-c:v", "libx264", "-preset", "veryfast", "-g", "30", "-pix_fmt", "yuv420p", path});
}

} // namespace

QString StepClip(const QString& folder, int fps, QString& error)
{
    const QString path =
        QDir(folder).filePath(fps > 0 ? QString("step%1.mp4").arg(fps) : QString("variable.mp4"));
    // An existing file is returned without encoding again, and `error` is left untouched.
    if (QFileInfo::exists(path)) {
        return path;
    }
    if (fps > 0) {
        ClipOptions options;
        options.fps = fps;
        options.seconds = kStepClipSeconds;
        options.keyframeInterval = fps;
        options.encoderPreset = "veryfast";  // with B-frames
        error = MakeClip(path, options);
    } else {
        error = MakeVariableRateClip(path);
    }
    return error.isEmpty() ? path : QString();
}

QString StepClip(const QString& folder, int fps)
{
    QString error;
    const QString path = StepClip(folder, fps, error);
    if (path.isEmpty()) {
        qWarning("%s", qPrintable(error));
    }
    return path;
}

void AddStepRows()
{
    QTest::addColumn<int>("fps");
    QTest::addColumn<bool>("playing");
    for (const int fps : kStepClipRates) {
        const QString rate = StepClipRateName(fps);
        QTest::newRow(qPrintable(rate + ", paused")) << fps << false;
        QTest::newRow(qPrintable(rate + ", playing")) << fps << true;
    }
}

qint64 StepClipFrameStart_us(int fps, int index)
{
    if (fps > 0) {
        // Adding fps/2 rounds to the nearest microsecond: frame 1 at 24 fps starts at (1000000 +
        // 12) / 24 = 41667 µs.
        return (qint64{index} * 1000000 + fps / 2) / fps;
    }
    // Mirrors the setpts expression: index 3 gives (99 + 10) * 1000 = 109000 µs.
    return (qint64{index} * 33 + (index % 2) * 10) * 1000;
}

int StepClipKeyFrame(int fps) { return fps > 0 ? fps : 30; }

// The variable clip is generated at r=30, so it holds 4 * 30 = 120 frames.
int StepClipFrames(int fps) { return kStepClipSeconds * (fps > 0 ? fps : 30); }

QString StepClipRateName(int fps) { return fps > 0 ? QString("%1 fps").arg(fps) : QString("variable rate"); }

} // namespace testsupport
