/*
 * Keeps the position as a base value plus the steady-clock time elapsed since it was set, all
 * under one mutex. Pausing folds the elapsed time into the base, so Get returns a fixed value
 * until play resumes.
 */
#include "media/engine/PlaybackClock.h"

namespace media {

void PlaybackClock::Set(std::int64_t position_us)
{
    std::lock_guard lock(mutex_);
    SetLocked(position_us);
}

void PlaybackClock::SetFor(int serial, std::int64_t position_us)
{
    std::lock_guard lock(mutex_);
    if (serial == serial_)
        SetLocked(position_us);
}

void PlaybackClock::SetLocked(std::int64_t position_us)
{
    base_us_ = position_us;
    baseTime_ = Clock::now();
    valid_ = true;
}

void PlaybackClock::SetPaused(bool paused)
{
    std::lock_guard lock(mutex_);
    if (paused == paused_)
        return;
    const auto now = Clock::now();
    // An invalid clock gains nothing while paused. Resetting baseTime_ in both directions makes
    // the running span start at the moment of resume.
    if (paused && valid_)
        base_us_ += std::chrono::duration_cast<std::chrono::microseconds>(now - baseTime_).count();
    baseTime_ = now;
    paused_ = paused;
}

void PlaybackClock::Invalidate(int serial)
{
    std::lock_guard lock(mutex_);
    serial_ = serial;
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

} // namespace media
