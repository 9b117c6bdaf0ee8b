// The clips frame steps are tried on, every frame carrying its index: 24, 25,
// 30 and 60 fps with key frames a second apart and B-frames, and a
// variable-rate clip (`fps` 0) whose frames stand 43 ms and 23 ms apart in
// turn, with key frames 30 frames apart. Each is four seconds long.
#pragma once

#include <QString>

namespace testsupport {

inline constexpr int kStepClipSeconds = 4;
inline constexpr int kStepClipRates[] = {24, 25, 30, 60, 0};

// The step clip of `fps` in `folder`, made on first use; empty with the
// reason in `error` when ffmpeg failed.
QString StepClip(const QString& folder, int fps, QString& error);

// The same, with ffmpeg's reason given as a test warning when it failed.
QString StepClip(const QString& folder, int fps);

// Test rows for every step clip, paused and playing: columns "fps" (int)
// and "playing" (bool).
void AddStepRows();

// The start time of frame `index` of the step clip of `fps`.
qint64 StepClipFrameStart_us(int fps, int index);

// The index of the key frame at one second.
int StepClipKeyFrame(int fps);

// The number of frames of the step clip of `fps`.
int StepClipFrames(int fps);

// "24 fps" or "variable rate", for the name of a test row.
QString StepClipRateName(int fps);

} // namespace testsupport
