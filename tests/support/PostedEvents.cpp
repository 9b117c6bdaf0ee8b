#include "PostedEvents.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QTest>

#include <memory>

namespace testsupport {

bool DeliverPostedEvents(int timeout_ms)
{
    // Posted events are delivered in the order they were posted; the marker
    // outlives a wait that gives up.
    const auto delivered = std::make_shared<bool>(false);
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [delivered] { *delivered = true; }, Qt::QueuedConnection);
    return QTest::qWaitFor([&] { return *delivered; }, timeout_ms);
}

} // namespace testsupport
