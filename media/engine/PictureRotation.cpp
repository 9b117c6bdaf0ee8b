#include "media/engine/PictureRotation.h"

#include <cstring>

namespace media {

namespace {

std::uint32_t PixelAt(const Picture& picture, int x, int y)
{
    std::uint32_t pixel;
    std::memcpy(&pixel, picture.Row(y) + static_cast<std::ptrdiff_t>(x) * 4, 4);
    return pixel;
}

void PutPixel(Picture& picture, int x, int y, std::uint32_t pixel)
{
    std::memcpy(picture.Row(y) + static_cast<std::ptrdiff_t>(x) * 4, &pixel, 4);
}

// Destination (x, y) takes the source pixel the turn brings there.
template <typename SourceOf>
void Fill(Picture& target, const Picture& source, SourceOf sourceOf)
{
    for (int y = 0; y < target.height; ++y)
        for (int x = 0; x < target.width; ++x) {
            const auto [sx, sy] = sourceOf(x, y);
            PutPixel(target, x, y, PixelAt(source, sx, sy));
        }
}

} // namespace

std::shared_ptr<Picture> RotateClockwise(const std::shared_ptr<Picture>& source, int rotation_deg,
                                         PicturePool& pool)
{
    if (!source || (rotation_deg != 90 && rotation_deg != 180 && rotation_deg != 270))
        return source;
    const bool swapsSides = rotation_deg != 180;
    auto target = pool.Allocate(swapsSides ? source->height : source->width,
                                    swapsSides ? source->width : source->height);
    if (!target)
        return nullptr;
    target->pts_us = source->pts_us;
    const int w = source->width;
    const int h = source->height;
    struct Point { int x; int y; };
    if (rotation_deg == 90)
        Fill(*target, *source, [h](int x, int y) { return Point{y, h - 1 - x}; });
    else if (rotation_deg == 270)
        Fill(*target, *source, [w](int x, int y) { return Point{w - 1 - y, x}; });
    else
        Fill(*target, *source, [w, h](int x, int y) { return Point{w - 1 - x, h - 1 - y}; });
    return target;
}

} // namespace media
