#include "media/qt/PictureImage.h"

namespace media {

QImage ViewAsImage(const Picture& picture)
{
    // B, G, R, A bytes are 0xAARRGGBB words on little-endian machines.
    return QImage(static_cast<const uchar*>(picture.pixels), picture.width, picture.height,
                  picture.stride_bytes, QImage::Format_RGB32);
}

QImage CopyToImage(const std::shared_ptr<const Picture>& picture)
{
    if (!picture)
        return QImage();
    return ViewAsImage(*picture).copy();
}

} // namespace media
