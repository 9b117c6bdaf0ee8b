#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "media/filters/FfmpegHandles.h"

namespace media {

// A decoded frame with its place on the time line.
struct TimedFrame {
    FramePtr frame;
    std::int64_t pts_us = 0;
    std::int64_t duration_us = 0;
};

// After a seek to t, lets through the frame whose time span contains t and
// everything after it. Frames that begin at or before t are held back, the
// latest one kept: it is the answer once a frame that starts after t comes,
// or when the stream ends first (a seek past the end lands on the last
// frame). A target before the first frame lands on the first frame.
class SeekFrameSelector {
public:
    // Starts a stretch; nullopt lets every frame through.
    void Start(std::optional<std::int64_t> target_us);
    bool Active() const { return target_us_.has_value(); }

    // Offers a frame (taken over); appends the frames to go on with, in order.
    void Offer(TimedFrame offered, std::vector<TimedFrame>& release);
    // The stream ended: the held frame, if any, goes on.
    void Finish(std::vector<TimedFrame>& release);

private:
    std::optional<std::int64_t> target_us_;
    std::optional<TimedFrame> held_;
};

} // namespace media
