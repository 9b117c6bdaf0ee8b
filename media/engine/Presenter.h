#pragma once

#include <chrono>
#include <cstdint>
#include <mutex>

#include "media/engine/PlaybackShared.h"

namespace media {

// The "vout" thread: shows each picture when the playback clock reaches its
// time, drops pictures rather than drift when decoding falls behind, shows
// the first picture after a seek at once (also while paused), reports the
// position at least every 100 ms while playing and tells the end of the
// file. "Showing" means making the picture current and waking the
// user-interface thread; the engine never paints.
class Presenter {
public:
    explicit Presenter(PlaybackShared& shared);
    void Run();

private:
    // One round; returns how long to wait before the next.
    std::chrono::microseconds Step();
    // Both are called with `mutex` held through `lock` and may release it.
    std::chrono::microseconds FinishSeek(std::unique_lock<std::mutex>& lock, int serial);
    std::chrono::microseconds PresentDue(std::unique_lock<std::mutex>& lock, int serial);
    std::chrono::microseconds FinishStep(std::unique_lock<std::mutex>& lock, int serial);
    // Makes `picture` the one shown; `mutex` held.
    void MakeCurrent(const QueuedPicture& picture, bool endsSeek);
    void ReachEnd(int serial);
    void PostPosition(std::int64_t position_us, int serial);
    void PostPositionIfDue(std::int64_t position_us, int serial);
    std::int64_t Clamp(std::int64_t position_us) const;

    PlaybackShared& shared_;
    std::chrono::steady_clock::time_point lastPositionPost_{};
    int postedSerial_ = 0;          // serial of the last position told
    std::int64_t posted_us_ = 0;    // the last position told
};

} // namespace media
