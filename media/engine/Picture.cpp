#include "media/engine/Picture.h"

extern "C" {
#include <libavutil/mem.h>
}

namespace media {

namespace {
constexpr int kRowAlignment_bytes = 64;
}

std::shared_ptr<Picture> Picture::Allocate(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->stride_bytes = (width * 4 + kRowAlignment_bytes - 1) / kRowAlignment_bytes * kRowAlignment_bytes;
    const auto size = static_cast<std::size_t>(picture->stride_bytes) * static_cast<std::size_t>(height);
    picture->pixels.reset(static_cast<std::uint8_t*>(av_malloc(size)));
    if (!picture->pixels)
        return nullptr;
    return picture;
}

} // namespace media
