/*
 * Keeps engine events under a mutex until the user-interface thread takes them in one batch. Post
 * merges positions and picture notices as it queues. Take drains everything at once. wakePending_
 * links the two, so the wake callback runs once per drain.
 */
#include "media/engine/EngineEventQueue.h"

#include <algorithm>

namespace media {

EngineEventQueue::EngineEventQueue(std::function<void()> wake) : wake_(std::move(wake)) {}

void EngineEventQueue::Post(EngineEvent event)
{
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        using Kind = EngineEvent::Kind;
        if (event.kind == Kind::Position) {
            // Only the newest position counts: one still waiting is out of
            // date (the opening's 0 once a seek has landed elsewhere).
            std::erase_if(events_, [](const EngineEvent& e) { return e.kind == Kind::Position; });
            events_.push_back(std::move(event));
        } else if (event.kind == Kind::Picture &&
                   std::any_of(events_.begin(), events_.end(),
                               [](const EngineEvent& e) { return e.kind == Kind::Picture; })) {
            // already announced
        } else {
            events_.push_back(std::move(event));
        }
        // Only Take clears this, so events posted before the drain ride on the wake already sent.
        if (!wakePending_) {
            wakePending_ = true;
            wake = true;
        }
    }
    // The callback runs outside the lock, so it may itself call Take or Post.
    if (wake && wake_)
        wake_();
}

std::vector<EngineEvent> EngineEventQueue::Take()
{
    std::lock_guard lock(mutex_);
    wakePending_ = false;
    std::vector<EngineEvent> taken;
    // The swap hands over the whole batch in one step and leaves events_ empty.
    taken.swap(events_);
    return taken;
}

void EngineEventQueue::Clear()
{
    std::lock_guard lock(mutex_);
    // wakePending_ is left as it is, so a wake already sent still leads to a Take.
    events_.clear();
}

} // namespace media
