#include "media/engine/Presenter.h"

#include <algorithm>

#include "media/engine/ThreadName.h"

namespace media {

namespace {
using std::chrono::microseconds;
using std::chrono::milliseconds;

constexpr microseconds kMaxWait{10000};
constexpr microseconds kPausedWait{50000};
constexpr milliseconds kPositionInterval{50};
} // namespace

Presenter::Presenter(PlaybackShared& shared) : shared_(shared) {}

void Presenter::Run()
{
    NameThisThread("vout");
    while (!shared_.abort.load()) {
        const microseconds wait = Step();
        if (wait.count() > 0)
            shared_.pictures.WaitForChange(wait);
    }
}

std::chrono::microseconds Presenter::Step()
{
    const int serial = shared_.serial.load();
    if (shared_.seeking.load())
        return FinishSeek(serial);
    if (!shared_.playing.load())
        return kPausedWait;
    {
        std::lock_guard lock(shared_.mutex);
        if (shared_.ended)
            return kPausedWait;
    }
    return PresentDue();
}

std::chrono::microseconds Presenter::FinishSeek(int serial)
{
    const auto front = shared_.pictures.Front();
    std::int64_t target_us = 0;
    bool resumesPlaying = false;
    {
        std::lock_guard lock(shared_.mutex);
        if (serial != shared_.serial.load())
            return microseconds{0};
        // A picture of the previous serial, read before the seek dropped
        // it: look again rather than end the seek without its picture.
        if (front && front->serial != serial)
            return microseconds{0};
        const bool videoOver = shared_.videoEndSerial == serial;
        if (!front && !videoOver)
            return kMaxWait;
        target_us = Clamp(shared_.seekTarget_us);
        if (front && front->serial == serial) {
            shared_.shown = front->picture;
            shared_.shownEnd_us = front->pts_us + front->duration_us;
        }
        shared_.seeking.store(false);
        resumesPlaying = shared_.playing.load() && shared_.state == PlayerState::Ended;
        if (resumesPlaying)
            shared_.state = PlayerState::Playing;
        shared_.clock.Set(target_us);
        shared_.clock.SetPaused(!shared_.playing.load());
    }
    if (front)
        shared_.pictures.PopFront(serial);
    shared_.seekDone.notify_all();
    if (resumesPlaying) {
        EngineEvent event;
        event.kind = EngineEvent::Kind::State;
        event.state = PlayerState::Playing;
        shared_.Post(event);
    }
    if (front) {
        EngineEvent event;
        event.kind = EngineEvent::Kind::Picture;
        shared_.Post(event);
    }
    PostPosition(target_us);
    return microseconds{0};
}

std::chrono::microseconds Presenter::PresentDue()
{
    const std::int64_t now_us = shared_.clock.Get().value_or(0);
    const auto front = shared_.pictures.Front();
    if (!front) {
        bool over = false;
        {
            std::lock_guard lock(shared_.mutex);
            over = shared_.videoEndSerial == shared_.serial.load() && now_us >= shared_.shownEnd_us;
        }
        if (over) {
            ReachEnd();
            return microseconds{0};
        }
        PostPositionIfDue(now_us);
        return kMaxWait;
    }
    if (front->pts_us > now_us) {
        PostPositionIfDue(now_us);
        return std::min(kMaxWait, microseconds{front->pts_us - now_us});
    }
    const auto second = shared_.pictures.Second();
    if (second && second->pts_us <= now_us) {
        // Decoding fell behind: skip this picture, the next is due as well.
        shared_.pictures.PopFront(front->serial);
        std::lock_guard lock(shared_.mutex);
        ++shared_.droppedFrames;
        return microseconds{0};
    }
    Show(*front);
    shared_.pictures.PopFront(front->serial);
    PostPositionIfDue(now_us);
    return microseconds{0};
}

void Presenter::Show(const QueuedPicture& picture)
{
    {
        std::lock_guard lock(shared_.mutex);
        if (picture.serial != shared_.serial.load())
            return;
        shared_.shown = picture.picture;
        shared_.shownEnd_us = picture.pts_us + picture.duration_us;
    }
    EngineEvent event;
    event.kind = EngineEvent::Kind::Picture;
    shared_.Post(event);
}

void Presenter::ReachEnd()
{
    const std::int64_t end_us = shared_.duration_us.load();
    {
        std::lock_guard lock(shared_.mutex);
        if (shared_.ended)
            return;
        shared_.ended = true;
        shared_.state = PlayerState::Ended;
        shared_.clock.Set(std::max(end_us, shared_.shownEnd_us));
        shared_.clock.SetPaused(true);
    }
    PostPosition(end_us > 0 ? end_us : shared_.clock.Get().value_or(0));
    EngineEvent event;
    event.kind = EngineEvent::Kind::State;
    event.state = PlayerState::Ended;
    shared_.Post(event);
}

void Presenter::PostPosition(std::int64_t position_us)
{
    lastPositionPost_ = std::chrono::steady_clock::now();
    EngineEvent event;
    event.kind = EngineEvent::Kind::Position;
    event.position_us = Clamp(position_us);
    shared_.Post(event);
}

void Presenter::PostPositionIfDue(std::int64_t position_us)
{
    if (std::chrono::steady_clock::now() - lastPositionPost_ >= kPositionInterval)
        PostPosition(position_us);
}

std::int64_t Presenter::Clamp(std::int64_t position_us) const
{
    const std::int64_t end_us = shared_.duration_us.load();
    position_us = std::max<std::int64_t>(0, position_us);
    return end_us > 0 ? std::min(position_us, end_us) : position_us;
}

} // namespace media
