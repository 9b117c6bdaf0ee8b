/*
 * One mutex guards a bounded deque. Two condition variables sit beside it: room_ releases a
 * producer blocked in Push, and changed_ releases the presenter in WaitForChange. A change counter
 * is bumped on every push, wake, serial start and abort, so a waiter can tell a real change from a
 * spurious wakeup. Serials filter pictures both on entry and when a new serial starts.
 */
#include "media/engine/PictureQueue.h"

#include <algorithm>

namespace media {

// A capacity of zero becomes one, so a full queue can always drain.
PictureQueue::PictureQueue(std::size_t capacity) : capacity_(std::max<std::size_t>(1, capacity)) {}

bool PictureQueue::Push(QueuedPicture picture)
{
    {
        std::unique_lock lock(mutex_);
        // A serial change also ends the wait, so a decoder blocked on a full queue is released by
        // a seek and its stale picture refused.
        room_.wait(lock, [&] {
            return aborted_ || picture.serial != serial_ || pictures_.size() < capacity_;
        });
        if (aborted_ || picture.serial != serial_)
            return false;
        pictures_.push_back(std::move(picture));
        ++changes_;
    }
    changed_.notify_all();
    return true;
}

std::optional<QueuedPicture> PictureQueue::Front() const
{
    std::lock_guard lock(mutex_);
    if (pictures_.empty())
        return std::nullopt;
    return pictures_.front();
}

std::optional<QueuedPicture> PictureQueue::Second() const
{
    std::lock_guard lock(mutex_);
    if (pictures_.size() < 2)
        return std::nullopt;
    return pictures_[1];
}

void PictureQueue::PopFront(int serial)
{
    {
        std::lock_guard lock(mutex_);
        if (!pictures_.empty() && pictures_.front().serial == serial)
            pictures_.pop_front();
    }
    room_.notify_all();
}

void PictureQueue::StartSerial(int serial)
{
    {
        std::lock_guard lock(mutex_);
        serial_ = serial;
        DropStaleLocked();
        ++changes_;
    }
    room_.notify_all();
    changed_.notify_all();
}

void PictureQueue::Wake()
{
    {
        std::lock_guard lock(mutex_);
        ++changes_;
    }
    changed_.notify_all();
}

void PictureQueue::WaitForChange(std::chrono::microseconds timeout)
{
    std::unique_lock lock(mutex_);
    // Only changes after this call count; the counter decides, so spurious wakeups keep waiting
    // until the timeout.
    const auto seen = changes_;
    changed_.wait_for(lock, timeout, [&] { return aborted_ || changes_ != seen; });
}

void PictureQueue::Abort()
{
    {
        std::lock_guard lock(mutex_);
        aborted_ = true;
        ++changes_;
    }
    room_.notify_all();
    changed_.notify_all();
}

void PictureQueue::DropStaleLocked()
{
    std::erase_if(pictures_, [this](const QueuedPicture& p) { return p.serial != serial_; });
}

} // namespace media
