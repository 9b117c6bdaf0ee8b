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
    if (offered.pts_us <= target) {
        const bool spansTarget = offered.duration_us > 0 && offered.pts_us + offered.duration_us > target;
        held_ = std::move(offered);
        if (spansTarget)
            Finish(release);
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
