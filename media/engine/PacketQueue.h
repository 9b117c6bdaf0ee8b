#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>

#include "media/engine/PacketSource.h"
#include "media/filters/FfmpegHandles.h"

namespace media {

class PacketQueue : public PacketSource {
public:
    // Queues `packet` (null: end of stream) under the current serial.
    void Push(PacketPtr packet);

    // Waits for a packet; false once the queue is aborted.
    bool Pop(QueuedPacket& out) override;

    // Drops everything queued and starts serial `serial`.
    void Flush(int serial);

    void Abort();

    int Count() const;
    std::int64_t Bytes() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QueuedPacket> packets_;
    std::int64_t bytes_ = 0;
    int serial_ = 0;
    bool aborted_ = false;
};

} // namespace media
