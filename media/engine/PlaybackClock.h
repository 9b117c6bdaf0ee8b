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
// was last set. A seek invalidates it for the seek's serial: it reads
// unknown (nullopt) until set again, and sound of an older serial can no
// longer set it.
class PlaybackClock {
public:
    using Clock = std::chrono::steady_clock;

    void Set(std::int64_t position_us);
    // Sets the position only while `serial` is the clock's serial.
    void SetFor(int serial, std::int64_t position_us);
    void SetPaused(bool paused);
    // Unknown from now on; serial `serial` starts.
    void Invalidate(int serial);

    std::optional<std::int64_t> Get() const;

private:
    void SetLocked(std::int64_t position_us);

    mutable std::mutex mutex_;
    std::int64_t base_us_ = 0;
    Clock::time_point baseTime_ = Clock::now();
    int serial_ = 0;
    bool paused_ = true;
    bool valid_ = false;
};

} // namespace media
