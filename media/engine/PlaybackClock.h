#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>
#include <optional>

namespace media {

// The one playback clock: a position that runs with real time while not
// paused. The sound path sets it from the samples it hands to the device, so
// sound is the master whenever there is sound; without sound (or after the
// sound ran out) the clock keeps running on the system clock from where it
// was last set. Unknown (nullopt) until set after an Invalidate.
class PlaybackClock {
public:
    using Clock = std::chrono::steady_clock;

    void Set(std::int64_t position_us);
    void SetAt(std::int64_t position_us, Clock::time_point when);
    void SetPaused(bool paused);
    void Invalidate();

    std::optional<std::int64_t> Get() const;
    bool Paused() const;

private:
    mutable std::mutex mutex_;
    std::int64_t base_us_ = 0;
    Clock::time_point baseTime_ = Clock::now();
    bool paused_ = true;
    bool valid_ = false;
};

} // namespace media
