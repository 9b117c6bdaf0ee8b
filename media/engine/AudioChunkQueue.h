#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <vector>

namespace media {

// Sound converted to the device's format, waiting for the device callback.
struct AudioChunk {
    std::vector<std::uint8_t> bytes;
    std::int64_t pts_us = 0;  // time of the first byte
    int serial = 0;
};

// Bounded by the bytes it holds. The decoder waits for room; the device
// callback never waits: it takes what there is.
class AudioChunkQueue {
public:
    AudioChunkQueue(std::size_t capacity_bytes, int bytesPerSecond);

    // False when the chunk was dropped (stale serial or aborted).
    bool Push(AudioChunk chunk);

    // Copies up to `length` bytes of serial `serial` into `out`, dropping
    // chunks of other serials. Returns the bytes copied; `endPts_us` gets the
    // time just after the last byte copied.
    std::size_t Read(std::uint8_t* out, std::size_t length, int serial, std::int64_t& endPts_us);

    void StartSerial(int serial);
    void Abort();

private:
    const std::size_t capacity_bytes_;
    const int bytesPerSecond_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::deque<AudioChunk> chunks_;
    std::size_t frontOffset_ = 0;
    std::size_t bytes_ = 0;
    int serial_ = 0;
    bool aborted_ = false;
};

} // namespace media
