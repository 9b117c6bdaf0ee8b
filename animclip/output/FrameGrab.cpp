/*
 * Turns the player's current picture into a stored RGB32 frame of the recording size, refusing
 * sizes that are empty, too large or cannot be allocated.
 */
#include "animclip/output/FrameGrab.h"

#include <stdexcept>
#include <string>

namespace animclip {
namespace {

[[noreturn]] void Refuse(const QSize& size)
{
    throw std::runtime_error("a frame of " + std::to_string(size.width()) + " x " + std::to_string(size.height()) +
                             " pixels cannot be made");
}

} // namespace

QImage GrabFrame(const QImage& GrabBitmap, const QSize& storedSize)
{
    // The product is taken in long long, so a size like 50000 x 50000 cannot overflow int before
    // it is compared with kMaxStoredFrame_px.
    const long long pixels = static_cast<long long>(storedSize.width()) * storedSize.height();
    if (storedSize.width() <= 0 || storedSize.height() <= 0 || pixels > kMaxStoredFrame_px) {
        Refuse(storedSize);
    }
    if (GrabBitmap.isNull()) {
        QImage frame(storedSize, QImage::Format_RGB32);
        // QImage yields a null picture when it cannot allocate, and this turns that into the same
        // exception as a refused size.
        if (frame.isNull()) {
            Refuse(storedSize);
        }
        frame.fill(Qt::black);
        return frame;
    }
    QImage frame = GrabBitmap.scaled(storedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    if (frame.isNull()) {
        Refuse(storedSize);
    }
    // Every stored frame ends up RGB32 whatever format the scaler returned.
    if (frame.format() != QImage::Format_RGB32) {
        frame = frame.convertToFormat(QImage::Format_RGB32);
    }
    return frame;
}

} // namespace animclip
