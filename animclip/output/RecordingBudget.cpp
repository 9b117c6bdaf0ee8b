#include "animclip/output/RecordingBudget.h"

#include <algorithm>

namespace animclip {
namespace {

constexpr long long kBytesPerPixel = 4;
// The clip end is noticed by the 50 ms tick, so grabbing may go on that
// much longer.
constexpr long long kClipEndNoticed_ms = 50;

} // namespace

long long StoredFrameBytes(const QSize& storedSize)
{
    return static_cast<long long>(std::max(storedSize.width(), 0)) * std::max(storedSize.height(), 0) *
           kBytesPerPixel;
}

long long FramesWithinBudget(const QSize& storedSize, long long budget_bytes)
{
    const long long frameBytes = StoredFrameBytes(storedSize);
    return frameBytes > 0 ? std::max(budget_bytes, 0LL) / frameBytes : 0;
}

long long ExpectedFrames(long long clip_ms, int interval_ms)
{
    if (interval_ms <= 0 || clip_ms < 0) {
        return 0;
    }
    return (clip_ms + kClipEndNoticed_ms) / interval_ms;
}

} // namespace animclip
