#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "media/engine/EngineEvent.h"

namespace media {

// Events waiting for the user-interface thread. Posting calls `wake` only
// when the queue was drained since the last wake, so the user-interface side
// gets one queued call however many events pile up. A new position replaces
// any position still waiting, and one picture notice stands for all new
// pictures.
class EngineEventQueue {
public:
    explicit EngineEventQueue(std::function<void()> wake);

    void Post(EngineEvent event);
    std::vector<EngineEvent> Take();
    void Clear();

private:
    const std::function<void()> wake_;
    std::mutex mutex_;
    std::vector<EngineEvent> events_;
    bool wakePending_ = false;
};

} // namespace media
