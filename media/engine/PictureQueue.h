#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "media/engine/Picture.h"

namespace media {

// A decoded picture waiting for its time to be shown.
struct QueuedPicture {
    std::shared_ptr<const Picture> picture;
    std::int64_t pts_us = 0;
    std::int64_t duration_us = 0;
    int serial = 0;
};

// The bounded queue between the video decoder and the presenter. Pictures of
// an old serial are refused on entry and dropped when a new serial starts, so
// a seek never waits behind stale pictures. The presenter also waits on this
// queue for anything else that concerns it (Wake).
class PictureQueue {
public:
    explicit PictureQueue(std::size_t capacity);

    // Waits for room; drops the picture when its serial is stale or the queue
    // is aborted. False when it was dropped.
    bool Push(QueuedPicture picture);

    std::optional<QueuedPicture> Front() const;
    std::optional<QueuedPicture> Second() const;
    // Drops the front picture if it still belongs to `serial`: a seek in
    // between may have replaced the pictures the caller looked at.
    void PopFront(int serial);

    // Starts serial `serial`: pictures of other serials go.
    void StartSerial(int serial);

    // Wakes a waiter of WaitForChange.
    void Wake();
    // Waits until something was pushed, woken, or `timeout` passed.
    void WaitForChange(std::chrono::microseconds timeout);

    void Abort();

private:
    void DropStaleLocked();

    const std::size_t capacity_;
    mutable std::mutex mutex_;
    std::condition_variable room_;
    std::condition_variable changed_;
    std::deque<QueuedPicture> pictures_;
    std::uint64_t changes_ = 0;
    int serial_ = 0;
    bool aborted_ = false;
};

} // namespace media
