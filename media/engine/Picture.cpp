/*
 * Allocates standalone pictures whose rows are padded to a multiple of 64 bytes.
 */
#include "media/engine/Picture.h"

namespace media {

namespace {
constexpr int kRowAlignment_bytes = 64;
}

int Picture::StrideFor(int width)
{
    // Four bytes per pixel, rounded up: width 100 gives 400 bytes, padded to 448.
    return (width * 4 + kRowAlignment_bytes - 1) / kRowAlignment_bytes * kRowAlignment_bytes;
}

std::shared_ptr<Picture> Picture::Allocate(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->stride_bytes = StrideFor(width);
    // One buffer holds every row, stride times height bytes.
    picture->buffer.reset(av_buffer_alloc(static_cast<std::size_t>(picture->stride_bytes) * height));
    if (!picture->buffer)
        return nullptr;
    picture->pixels = picture->buffer->data;
    return picture;
}

} // namespace media
