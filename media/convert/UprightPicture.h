#pragma once

#include <cstdint>
#include <string>

namespace media {

// How a stored picture is turned for showing: mirrored left to right first
// when `mirrored`, then turned clockwise by 0, 90, 180 or 270 degrees.
struct PictureTurn {
    bool mirrored = false;
    int clockwise_deg = 0;
};

// The turn a display matrix (nine 16.16 / 2.30 fixed-point numbers as FFmpeg
// stores them) asks for; no matrix asks for none. Angles are snapped to a
// quarter turn, as the player does.
PictureTurn PictureTurnOf(const std::int32_t* displayMatrix);

// The filter text that brings a decoded picture of `codedWidth` x
// `codedHeight` with pixels of shape `sarNum`:`sarDen` to the picture the
// player shows: stretched to square pixels (height kept), then turned.
// Empty when the stored picture is already that one.
std::string UprightFilterText(int codedWidth, int codedHeight, int sarNum, int sarDen, PictureTurn turn);

} // namespace media
