#pragma once

#include <QObject>

#include <functional>

namespace media {

// Carries the engine's wake-up to the thread this object lives on (the
// user-interface thread): Wake may be called from any thread and queues one
// call of `drain` there. The engine already sends one wake per batch of
// events, so no further coalescing is needed here.
class EventPump : public QObject {
    Q_OBJECT
public:
    explicit EventPump(std::function<void()> drain, QObject* parent = nullptr);

    void Wake();

private:
    std::function<void()> drain_;
};

} // namespace media
