#pragma once

#include <cstdint>
#include <functional>

#include "media/filters/FfmpegHandles.h"

namespace media {

// Turns frames of any timing into a constant rate: output frame k (time
// k / rate) is the input frame shown at that time, i.e. the last one that
// begins at or before it; frames are repeated to fill gaps and dropped when a
// later one takes their tick. The first frame also fills the ticks before it.
class ConstantFrameRate {
public:
    // Hands an output frame and its tick; false stops the conversion.
    using Emit = std::function<bool(const AVFrame& frame, std::int64_t tick)>;

    // `timeBase`: of the incoming pts; `maxTicks` < 0: no limit.
    ConstantFrameRate(AVRational timeBase, AVRational rate, std::int64_t maxTicks);

    bool Add(FramePtr frame, const Emit& emit);
    // Gives the last frame its ticks up to its end (or the limit).
    bool Finish(const Emit& emit);
    std::int64_t TicksOut() const { return nextTick_; }

private:
    std::int64_t TickOf(std::int64_t pts) const;
    bool FillUntil(std::int64_t tick, const Emit& emit);

    AVRational timeBase_;
    AVRational tickBase_;
    std::int64_t maxTicks_;
    FramePtr current_;
    std::int64_t nextTick_ = 0;
};

} // namespace media
