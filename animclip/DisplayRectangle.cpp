/*
 * Computes where a video lands in a panel, centred and with its shape kept. An exact
 * cross-multiplied comparison of the two aspect ratios decides whether the picture fills the
 * panel's height or its width.
 */
#include "animclip/DisplayRectangle.h"

#include "shell/Round.h"

namespace animclip {

QRect DisplayRectangleOf(QSize panel, QSize video)
{
    // Widened to 64 bits so that the cross products cannot overflow int for large sizes.
    const qint64 Wp = panel.width();
    const qint64 Hp = panel.height();
    const qint64 W = video.width();
    const qint64 H = video.height();
    // Wp / Hp >= W / H, compared exactly.
    if (Wp * H >= W * Hp) {
        const auto width = static_cast<int>(shell::Round(static_cast<double>(Hp * W) / static_cast<double>(H)));
        const auto left = static_cast<int>(shell::Round(static_cast<double>(Wp - width) / 2.0));
        return QRect(left, 0, width, static_cast<int>(Hp));
    }
    // Example: panel 640x480, video 1920x1080. 640·1080 = 691200 < 1920·480 = 921600, so height =
    // 640·1080/1920 = 360 and top = (480−360)/2 = 60, giving (0, 60, 640, 360).
    const auto height = static_cast<int>(shell::Round(static_cast<double>(Wp * H) / static_cast<double>(W)));
    const auto top = static_cast<int>(shell::Round(static_cast<double>(Hp - height) / 2.0));
    return QRect(0, top, static_cast<int>(Wp), height);
}

} // namespace animclip
