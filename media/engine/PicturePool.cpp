/*
 * Hands out pictures backed by an FFmpeg buffer pool whose buffers all hold stride times height
 * bytes for a single size; asking for another size replaces the pool.
 */
#include "media/engine/PicturePool.h"

namespace media {

PicturePool::~PicturePool() { av_buffer_pool_uninit(&pool_); }

std::shared_ptr<Picture> PicturePool::Allocate(int width, int height)
{
    if (width <= 0 || height <= 0)
        return nullptr;
    const int stride = Picture::StrideFor(width);
    if (!pool_ || width != width_ || height != height_) {
        // The old pool is freed only after its last buffer comes back, so pictures already handed
        // out keep their pixels.
        av_buffer_pool_uninit(&pool_);
        pool_ = av_buffer_pool_init(static_cast<std::size_t>(stride) * height, nullptr);
        width_ = width;
        height_ = height;
        if (!pool_)
            return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->width = width;
    picture->height = height;
    picture->stride_bytes = stride;
    picture->buffer.reset(av_buffer_pool_get(pool_));
    if (!picture->buffer)
        return nullptr;
    picture->pixels = picture->buffer->data;
    return picture;
}

} // namespace media
