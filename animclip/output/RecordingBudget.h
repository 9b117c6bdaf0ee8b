#pragma once

#include <QSize>

namespace animclip {

// The memory all frames of one recording may take together (2 GiB). The
// recording keeps one stored frame per timer interval until it ends, so a
// long clip, a high frame rate or large stored frames would otherwise fill
// the memory before the assembly ever runs.
inline constexpr long long kRecordingBudget_bytes = 2LL * 1024 * 1024 * 1024;

// The bytes one stored frame of `storedSize` takes (32 bits a pixel).
long long StoredFrameBytes(const QSize& storedSize);

// How many frames of `storedSize` a budget of `budget_bytes` holds.
long long FramesWithinBudget(const QSize& storedSize, long long budget_bytes = kRecordingBudget_bytes);

// The frames a recording of a clip `clip_ms` long takes at one frame each
// `interval_ms`: the first one interval after the start, the last when the
// clip end is seen, up to one tick of 50 ms later.
long long ExpectedFrames(long long clip_ms, int interval_ms);

} // namespace animclip
