// What the media benchmarks share: the 720p clip made at run time, timing of
// the ffmpeg command as the peer, and CPU time of this process.
#pragma once

#include <QString>
#include <QStringList>

namespace bench {

// A 1280 x 720 H.264 clip at 30 fps, key frames every 2 s, with sound,
// `seconds` long, written into `folder`. Empty on failure (reason printed).
QString Make720pClip(const QString& folder, int seconds);

// The same at `width` x `height`.
QString MakeH264Clip(const QString& folder, int width, int height, int seconds);

// Runs the ffmpeg command; the wall time in seconds, or a negative number
// when it failed.
double TimeFfmpeg_s(const QStringList& arguments);

// User plus system CPU time of this process so far, seconds.
double ProcessCpu_s();

// Frames of the first video stream, counted by decoding with ffprobe.
int CountFrames(const QString& clip);

} // namespace bench
