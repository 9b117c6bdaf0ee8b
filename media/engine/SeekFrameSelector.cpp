#include "media/engine/SeekFrameSelector.h"

namespace media {

void SeekFrameSelector::Start(std::optional<std::int64_t> target_us)
{
    target_us_ = target_us;
    held_.reset();
}

void SeekFrameSelector::Offer(TimedFrame offered, std::vector<TimedFrame>& release)
{
    if (!target_us_) {
        release.push_back(std::move(offered));
        return;
    }
    const std::int64_t target = *target_us_;
    // A frame's stated duration is no proof that the next frame starts
    // after the target: in a variable-rate stream it is often a guess from
    // the average rate. Only the next frame's own time tells.
    if (offered.pts_us <= target) {
        held_ = std::move(offered);
        return;
    }
    Finish(release);
    release.push_back(std::move(offered));
}

void SeekFrameSelector::Finish(std::vector<TimedFrame>& release)
{
    if (held_)
        release.push_back(std::move(*held_));
    held_.reset();
    target_us_.reset();
}

} // namespace media
