#include "media/engine/PlaybackClock.h"

namespace media {

void PlaybackClock::Set(std::int64_t position_us) { SetAt(position_us, Clock::now()); }

void PlaybackClock::SetAt(std::int64_t position_us, Clock::time_point when)
{
    std::lock_guard lock(mutex_);
    base_us_ = position_us;
    baseTime_ = when;
    valid_ = true;
}

void PlaybackClock::SetPaused(bool paused)
{
    std::lock_guard lock(mutex_);
    if (paused == paused_)
        return;
    const auto now = Clock::now();
    if (paused && valid_)
        base_us_ += std::chrono::duration_cast<std::chrono::microseconds>(now - baseTime_).count();
    baseTime_ = now;
    paused_ = paused;
}

void PlaybackClock::Invalidate()
{
    std::lock_guard lock(mutex_);
    valid_ = false;
}

std::optional<std::int64_t> PlaybackClock::Get() const
{
    std::lock_guard lock(mutex_);
    if (!valid_)
        return std::nullopt;
    if (paused_)
        return base_us_;
    return base_us_ + std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - baseTime_).count();
}

bool PlaybackClock::Paused() const
{
    std::lock_guard lock(mutex_);
    return paused_;
}

} // namespace media
