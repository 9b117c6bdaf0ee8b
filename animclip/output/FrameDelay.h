#pragma once

#include "shell/Round.h"

#include <stdexcept>

namespace animclip {

// The frame interval of a frame rate, Round(1000 / fps) milliseconds: the
// grab timer's interval and every GIF frame's delay.
inline int FrameInterval_ms(int frameRate_fps)
{
    if (frameRate_fps < 1) {
        throw std::invalid_argument("the frame rate must be at least 1 fps");
    }
    return static_cast<int>(shell::Round(1000.0 / frameRate_fps));
}

// A GIF delay counts hundredths of a second; the remainder is dropped.
inline int DelayHundredths(int delay_ms)
{
    return delay_ms / 10;
}

} // namespace animclip
