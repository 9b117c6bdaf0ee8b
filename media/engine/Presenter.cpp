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

// Every decision about the front picture is taken under `mutex`, the lock a
// seek request holds while it starts a new serial: a seek either comes wholly
// before the decision (the round finishes the seek) or wholly after it (the
// picture shown belongs to the serial that was current and not seeking).
std::chrono::microseconds Presenter::Step()
{
    if (shared_.decisionObserver)
        shared_.decisionObserver();
    std::unique_lock lock(shared_.mutex);
    const int serial = shared_.serial.load();
    if (shared_.seeking.load())
        return FinishSeek(lock, serial);
    if (shared_.stepSerial != 0)
        return FinishStep(lock, serial);
    if (!shared_.playing.load() || shared_.ended.load())
        return kPausedWait;
    return PresentDue(lock, serial);
}

std::chrono::microseconds Presenter::FinishSeek(std::unique_lock<std::mutex>& lock, int serial)
{
    const auto front = shared_.pictures.Front();
    // The queue refuses pictures of other serials, but one read before the
    // seek started may still be in front for a moment: look again.
    if (front && front->serial != serial)
        return microseconds{0};
    const bool videoOver = shared_.videoEndSerial == serial;
    if (!front && !videoOver)
        return kMaxWait;
    // A seek to the key frame, or a step back, is where its picture is, not
    // where it aimed.
    const bool tellsPictureTime = shared_.seekToKeyFrame || shared_.seekTellsPictureTime;
    const std::int64_t target_us = Clamp(tellsPictureTime && front ? front->pts_us : shared_.seekTarget_us);
    if (front) {
        MakeCurrent(*front, true);
        shared_.pictures.PopFront(serial);
    }
    shared_.seeking.store(false);
    const bool resumesPlaying = shared_.playing.load() && shared_.state == PlayerState::Ended;
    if (resumesPlaying)
        shared_.state = PlayerState::Playing;
    shared_.clock.Set(target_us);
    shared_.clock.SetPaused(!shared_.playing.load());
    lock.unlock();

    // Told before the waiting caller wakes, so the caller's own commands
    // come after the seek's events.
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
    PostPosition(target_us, serial);
    shared_.seekDone.notify_all();
    return microseconds{0};
}

std::chrono::microseconds Presenter::PresentDue(std::unique_lock<std::mutex>& lock, int serial)
{
    const std::int64_t now_us = shared_.clock.Get().value_or(0);
    const auto front = shared_.pictures.Front();
    if (!front || front->serial != serial) {
        const bool over = !front && shared_.videoEndSerial == serial && now_us >= shared_.shownEnd_us;
        lock.unlock();
        if (over) {
            ReachEnd(serial);
            return microseconds{0};
        }
        PostPositionIfDue(now_us, serial);
        return front ? microseconds{0} : kMaxWait;
    }
    if (front->pts_us > now_us) {
        lock.unlock();
        PostPositionIfDue(now_us, serial);
        return std::min(kMaxWait, microseconds{front->pts_us - now_us});
    }
    const auto second = shared_.pictures.Second();
    if (second && second->pts_us <= now_us) {
        // Decoding fell behind: skip this picture, the next is due as well.
        shared_.pictures.PopFront(serial);
        ++shared_.droppedFrames;
        return microseconds{0};
    }
    MakeCurrent(*front, false);
    shared_.pictures.PopFront(serial);
    lock.unlock();
    EngineEvent event;
    event.kind = EngineEvent::Kind::Picture;
    shared_.Post(event);
    PostPositionIfDue(now_us, serial);
    return microseconds{0};
}

// A step forward while paused: the front picture of the step's serial becomes
// the one shown and the clock takes its time. At the last picture there is
// nothing to step to and the step ends where it is.
std::chrono::microseconds Presenter::FinishStep(std::unique_lock<std::mutex>& lock, int serial)
{
    if (shared_.stepSerial != serial) {
        // A seek since the step was asked took over.
        shared_.stepSerial = 0;
        shared_.seekDone.notify_all();
        return microseconds{0};
    }
    const auto front = shared_.pictures.Front();
    if (front && front->serial != serial)
        return microseconds{0};
    const bool videoOver = shared_.videoEndSerial == serial;
    if (!front && !videoOver)
        return kMaxWait;
    shared_.stepSerial = 0;
    if (!front) {
        lock.unlock();
        shared_.seekDone.notify_all();
        return microseconds{0};
    }
    MakeCurrent(*front, false);
    shared_.pictures.PopFront(serial);
    shared_.clock.Set(front->pts_us);
    shared_.clock.SetPaused(true);
    lock.unlock();
    EngineEvent event;
    event.kind = EngineEvent::Kind::Picture;
    shared_.Post(event);
    PostPosition(front->pts_us, serial);
    shared_.seekDone.notify_all();
    return microseconds{0};
}

void Presenter::MakeCurrent(const QueuedPicture& picture, bool endsSeek)
{
    shared_.shown = picture.picture;
    shared_.shownEnd_us = picture.pts_us + picture.duration_us;
    if (shared_.shownObserver)
        shared_.shownObserver(picture, shared_.serial.load(), endsSeek);
}

void Presenter::ReachEnd(int serial)
{
    const std::int64_t end_us = shared_.duration_us.load();
    std::int64_t position_us = 0;
    {
        std::lock_guard lock(shared_.mutex);
        // A seek since the decision takes over from the end.
        if (shared_.ended.load() || shared_.seeking.load() || shared_.serial.load() != serial)
            return;
        shared_.ended.store(true);
        shared_.state = PlayerState::Ended;
        shared_.clock.Set(std::max(end_us, shared_.shownEnd_us));
        shared_.clock.SetPaused(true);
        position_us = end_us > 0 ? end_us : shared_.clock.Get().value_or(0);
    }
    PostPosition(position_us, serial);
    EngineEvent event;
    event.kind = EngineEvent::Kind::State;
    event.state = PlayerState::Ended;
    shared_.Post(event);
}

void Presenter::PostPosition(std::int64_t position_us, int serial)
{
    lastPositionPost_ = std::chrono::steady_clock::now();
    postedSerial_ = serial;
    posted_us_ = Clamp(position_us);
    EngineEvent event;
    event.kind = EngineEvent::Kind::Position;
    event.position_us = posted_us_;
    shared_.Post(event);
}

void Presenter::PostPositionIfDue(std::int64_t position_us, int serial)
{
    if (std::chrono::steady_clock::now() - lastPositionPost_ < kPositionInterval)
        return;
    // The sound clock steps back a little when a late device callback sets
    // it; the position told never runs backwards within one serial.
    if (serial == postedSerial_)
        position_us = std::max(position_us, posted_us_);
    PostPosition(position_us, serial);
}

std::int64_t Presenter::Clamp(std::int64_t position_us) const
{
    const std::int64_t end_us = shared_.duration_us.load();
    position_us = std::max<std::int64_t>(0, position_us);
    return end_us > 0 ? std::min(position_us, end_us) : position_us;
}

} // namespace media
