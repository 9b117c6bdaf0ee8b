#pragma once

#include <QImage>

#include <memory>

#include "media/engine/Picture.h"

namespace media {

// A deep copy of `picture` as a QImage (32-bit RGB); a null image for none.
QImage CopyToImage(const std::shared_ptr<const Picture>& picture);

// A QImage over the picture's own pixels, without copying: valid only while
// the picture lives.
QImage ViewAsImage(const Picture& picture);

} // namespace media
