#pragma once

#include <memory>

#include "media/engine/DisplayGeometry.h"
#include "media/engine/Picture.h"
#include "media/engine/PicturePool.h"

namespace media {

// A copy of `source` turned clockwise by `turn.clockwise_deg` (90, 180 or
// 270; any other angle turns nothing), then mirrored left to right when
// `turn.mirrored`. Without a turn or a mirror it is `source` itself. The copy
// comes from `pool`; nullptr when memory runs out.
std::shared_ptr<Picture> TurnPicture(const std::shared_ptr<Picture>& source, PictureTurn turn, PicturePool& pool);

} // namespace media
