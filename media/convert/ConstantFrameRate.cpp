#include "media/convert/ConstantFrameRate.h"

#include <cmath>

namespace media {

ConstantFrameRate::ConstantFrameRate(AVRational timeBase, AVRational rate, std::int64_t maxTicks)
    : timeBase_(timeBase), tickBase_(av_inv_q(rate)), maxTicks_(maxTicks)
{
}

std::int64_t ConstantFrameRate::TickOf(std::int64_t pts) const
{
    // The first tick at or after `pts`. A twentieth of a tick of slack keeps
    // time stamps rounded to the millisecond (FLV, Matroska) on the tick they
    // mean.
    const double ticks = static_cast<double>(pts) * av_q2d(timeBase_) / av_q2d(tickBase_);
    return static_cast<std::int64_t>(std::ceil(ticks - 0.05));
}

bool ConstantFrameRate::FillUntil(std::int64_t tick, const Emit& emit)
{
    const std::int64_t last = maxTicks_ >= 0 ? std::min(tick, maxTicks_) : tick;
    for (; nextTick_ < last; ++nextTick_)
        if (!emit(*current_, nextTick_))
            return false;
    return true;
}

bool ConstantFrameRate::Add(FramePtr frame, const Emit& emit)
{
    if (frame->pts == AV_NOPTS_VALUE)
        return true;
    if (current_ && !FillUntil(TickOf(frame->pts), emit))
        return false;
    current_ = std::move(frame);
    return true;
}

bool ConstantFrameRate::Finish(const Emit& emit)
{
    if (!current_)
        return true;
    const std::int64_t duration = current_->pkt_duration;
    const std::int64_t end = duration > 0 ? TickOf(current_->pts + duration) : TickOf(current_->pts) + 1;
    const bool ok = FillUntil(std::max(end, nextTick_ == 0 ? std::int64_t{1} : nextTick_), emit);
    current_.reset();
    return ok;
}

} // namespace media
