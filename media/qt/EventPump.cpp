#include "media/qt/EventPump.h"

#include <QMetaObject>

namespace media {

EventPump::EventPump(std::function<void()> drain, QObject* parent) : QObject(parent), drain_(std::move(drain)) {}

void EventPump::Wake()
{
    // A call queued for a deleted pump is dropped by Qt.
    QMetaObject::invokeMethod(this, [this] { drain_(); }, Qt::QueuedConnection);
}

} // namespace media
