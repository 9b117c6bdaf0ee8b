/*
 * Turns and mirrors four-byte-per-pixel pictures by gathering. For each target pixel, a lambda
 * gives the source coordinates and Fill copies those four bytes. The target comes from the
 * caller's pool, with its sides swapped for quarter turns. It keeps the source's time stamp.
 */
#include "media/engine/PictureRotation.h"

#include <cstring>

namespace media {

namespace {

std::uint32_t PixelAt(const Picture& picture, int x, int y)
{
    std::uint32_t pixel;
    // memcpy reads the four bytes without needing the row address to be aligned for a 32-bit load.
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

std::shared_ptr<Picture> TurnPicture(const std::shared_ptr<Picture>& source, PictureTurn turn, PicturePool& pool)
{
    const int rotation = turn.clockwise_deg;
    const bool turns = rotation == 90 || rotation == 180 || rotation == 270;
    // An untouched picture is returned as the same shared object, not a copy.
    if (!source || (!turns && !turn.mirrored))
        return source;
    const bool swapsSides = rotation == 90 || rotation == 270;
    auto target = pool.Allocate(swapsSides ? source->height : source->width,
                                swapsSides ? source->width : source->height);
    if (!target)
        return nullptr;
    target->pts_us = source->pts_us;
    const int w = source->width;
    const int h = source->height;
    const int lastColumn = target->width - 1;
    const bool mirrored = turn.mirrored;
    // The mirror comes last: the turned picture's column x is the target's
    // column lastColumn - x.
    const auto turnedColumn = [=](int x) { return mirrored ? lastColumn - x : x; };
    struct Point { int x; int y; };
    // For a 90 degree turn, a 4x2 source gives a 2x4 target. Target (0,0) takes source (0,1), the
    // bottom-left pixel, which a clockwise quarter turn brings to the top-left. With the mirror,
    // target (1,0) takes it instead.
    if (rotation == 90)
        Fill(*target, *source, [=](int x, int y) { return Point{y, h - 1 - turnedColumn(x)}; });
    else if (rotation == 270)
        Fill(*target, *source, [=](int x, int y) { return Point{w - 1 - y, turnedColumn(x)}; });
    else if (rotation == 180)
        Fill(*target, *source, [=](int x, int y) { return Point{w - 1 - turnedColumn(x), h - 1 - y}; });
    else
        Fill(*target, *source, [=](int x, int y) { return Point{turnedColumn(x), y}; });
    return target;
}

} // namespace media
