#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <utility>

namespace media {

// A first-in first-out queue of at most `capacity` items between two threads
// of a conversion. The producer Closes it when it has nothing more; Abort
// (a stop, or a consumer that gave up) drops what is queued and wakes every
// waiter: from then on Push and Pop return false at once.
template <typename T>
class BoundedQueue {
public:
    explicit BoundedQueue(std::size_t capacity) : capacity_(capacity) {}

    // Blocks while the queue is full. False when the queue was aborted.
    bool Push(T item)
    {
        std::unique_lock lock(mutex_);
        notFull_.wait(lock, [this] { return aborted_ || items_.size() < capacity_; });
        if (aborted_)
            return false;
        items_.push_back(std::move(item));
        notEmpty_.notify_one();
        return true;
    }

    // Blocks until an item comes. False at the end (closed and empty) or
    // when the queue was aborted.
    bool Pop(T& item)
    {
        std::unique_lock lock(mutex_);
        notEmpty_.wait(lock, [this] { return aborted_ || closed_ || !items_.empty(); });
        if (aborted_ || items_.empty())
            return false;
        item = std::move(items_.front());
        items_.pop_front();
        notFull_.notify_one();
        return true;
    }

    void Close()
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
        notEmpty_.notify_all();
    }

    void Abort()
    {
        std::deque<T> dropped;
        {
            std::lock_guard lock(mutex_);
            aborted_ = true;
            dropped.swap(items_);
            notEmpty_.notify_all();
            notFull_.notify_all();
        }
    }

private:
    const std::size_t capacity_;
    std::mutex mutex_;
    std::condition_variable notEmpty_;
    std::condition_variable notFull_;
    std::deque<T> items_;
    bool closed_ = false;
    bool aborted_ = false;
};

} // namespace media
