#pragma once

#include <memory>

#include "media/engine/Picture.h"
#include "media/engine/PicturePool.h"

namespace media {

// A copy of `source` turned clockwise by 90, 180 or 270 degrees; any other
// angle gives `source` itself. The copy comes from `pool`; nullptr when memory
// runs out.
std::shared_ptr<Picture> RotateClockwise(const std::shared_ptr<Picture>& source, int rotation_deg,
                                         PicturePool& pool);

} // namespace media
