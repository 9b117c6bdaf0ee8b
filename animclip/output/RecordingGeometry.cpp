/*
 * Computes a recording's fixed sizes. FitCropArea scales the crop so it fits inside the GIF size.
 * Freeze checks the three sizes, copies them and stores that fit. StoredFrameSize then scales the
 * whole video picture by the same factor, dividing by the crop sides that Freeze requires to be
 * positive.
 */
#include "animclip/output/RecordingGeometry.h"

#include "shell/Round.h"

#include <algorithm>
#include <stdexcept>

namespace animclip {

// Compares the two aspects as doubles. A 480x270 crop (aspect 1.78) into a 128x128 GIF (aspect
// 1.0) is relatively wider, so it takes width 128 and height 128 / 480 x 270 = 72.
FitSize FitCropArea(int CropWidth, int CropHeight, int GifWidth, int GifHeight)
{
    const double cropAspect = static_cast<double>(CropWidth) / CropHeight;
    const double gifAspect = static_cast<double>(GifWidth) / GifHeight;
    if (cropAspect > gifAspect) {
        return {static_cast<double>(GifWidth), static_cast<double>(GifWidth) / CropWidth * CropHeight};
    }
    return {static_cast<double>(GifHeight) / CropHeight * CropWidth, static_cast<double>(GifHeight)};
}

RecordingGeometry RecordingGeometry::Freeze(const QRect& crop, const QSize& gifSize, const QSize& videoSize)
{
    // All three sizes are checked before FitCropArea divides by the crop and GIF heights.
    if (crop.width() <= 0 || crop.height() <= 0) {
        throw std::invalid_argument("the crop area has no size");
    }
    if (gifSize.width() <= 0 || gifSize.height() <= 0) {
        throw std::invalid_argument("the GIF size is not positive");
    }
    if (videoSize.width() <= 0 || videoSize.height() <= 0) {
        throw std::invalid_argument("the video has no picture size");
    }
    RecordingGeometry geometry;
    geometry.CropLeft = crop.left();
    geometry.CropTop = crop.top();
    geometry.CropWidth = crop.width();
    geometry.CropHeight = crop.height();
    geometry.GifWidth = gifSize.width();
    geometry.GifHeight = gifSize.height();
    geometry.VideoWidth = videoSize.width();
    geometry.VideoHeight = videoSize.height();
    const FitSize fit = FitCropArea(geometry.CropWidth, geometry.CropHeight, geometry.GifWidth, geometry.GifHeight);
    geometry.FitWidth = fit.FitWidth;
    geometry.FitHeight = fit.FitHeight;
    return geometry;
}

QSize RecordingGeometry::StoredFrameSize() const
{
    // Each side is scaled by fit over crop. With the crop above in a 1920x1080 video, the width is
    // 128 / 480 x 1920 = 512 and the height is 72 / 270 x 1080 = 288, so frames are stored at
    // 512x288.
    const long long width = shell::Round(FitWidth / CropWidth * VideoWidth);
    const long long height = shell::Round(FitHeight / CropHeight * VideoHeight);
    // A tiny crop of a large video asks for a frame far beyond any picture
    // that can be held; the grab refuses sizes that do not fit an int.
    constexpr long long kLargest = 0x7fffffff;
    return QSize(static_cast<int>(std::min(width, kLargest)), static_cast<int>(std::min(height, kLargest)));
}

} // namespace animclip
