/*
 * Passes packets from the demuxer to a decoder, and Pop blocks until one arrives. Push stamps each
 * packet with the current serial. Flush empties the queue and moves to a new serial. Abort wakes
 * every waiter for good.
 */
#include "media/engine/PacketQueue.h"

namespace media {

void PacketQueue::Push(PacketPtr packet)
{
    {
        std::lock_guard lock(mutex_);
        if (aborted_)
            return;
        // Null end-of-stream markers add no bytes.
        if (packet)
            bytes_ += packet->size;
        packets_.push_back(QueuedPacket{std::move(packet), serial_});
    }
    changed_.notify_one();
}

bool PacketQueue::Pop(QueuedPacket& out)
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return aborted_ || !packets_.empty(); });
    // Abort wins even over packets still queued.
    if (aborted_)
        return false;
    out = std::move(packets_.front());
    packets_.pop_front();
    if (out.packet)
        bytes_ -= out.packet->size;
    return true;
}

void PacketQueue::Flush(int serial)
{
    std::lock_guard lock(mutex_);
    packets_.clear();
    bytes_ = 0;
    serial_ = serial;
}

void PacketQueue::Abort()
{
    {
        std::lock_guard lock(mutex_);
        aborted_ = true;
    }
    changed_.notify_all();
}

int PacketQueue::Count() const
{
    std::lock_guard lock(mutex_);
    return static_cast<int>(packets_.size());
}

std::int64_t PacketQueue::Bytes() const
{
    std::lock_guard lock(mutex_);
    return bytes_;
}

} // namespace media
