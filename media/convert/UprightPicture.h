#pragma once

#include <string>

#include "media/engine/DisplayGeometry.h"

namespace media {

// The filter text that brings a decoded picture of `codedWidth` x
// `codedHeight` with pixels of shape `sarNum`:`sarDen` to the picture the
// player shows: stretched to square pixels (height kept), then turned.
// Empty when the stored picture is already that one.
std::string UprightFilterText(int codedWidth, int codedHeight, int sarNum, int sarDen, PictureTurn turn);

} // namespace media
