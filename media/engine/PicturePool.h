#pragma once

#include <memory>

#include "media/engine/Picture.h"

namespace media {

// Hands out pictures whose pixel buffers come back for reuse when the last
// user lets go, so playing does not map and fault in fresh memory for every
// frame. One pool per size; a new size starts a new pool (the old one goes
// once its last picture is gone). Used from one thread.
class PicturePool {
public:
    PicturePool() = default;
    ~PicturePool();
    PicturePool(const PicturePool&) = delete;
    PicturePool& operator=(const PicturePool&) = delete;

    // nullptr when memory runs out or the size is empty.
    std::shared_ptr<Picture> Allocate(int width, int height);

private:
    AVBufferPool* pool_ = nullptr;
    int width_ = 0;
    int height_ = 0;
};

} // namespace media
