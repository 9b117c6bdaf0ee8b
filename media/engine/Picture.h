#pragma once

#include <cstdint>
#include <memory>

#include "media/engine/FfmpegHandles.h"

namespace media {

// A picture ready to show: 32-bit pixels in byte order B, G, R, A (alpha
// 255), rows `stride_bytes` apart. Once handed out a picture is never
// changed, so threads share it through std::shared_ptr<const Picture>.
struct Picture {
    int width = 0;
    int height = 0;
    int stride_bytes = 0;
    std::int64_t pts_us = 0;
    std::unique_ptr<std::uint8_t, AvFreeDeleter> pixels;

    std::uint8_t* Row(int y) { return pixels.get() + static_cast<std::ptrdiff_t>(y) * stride_bytes; }
    const std::uint8_t* Row(int y) const { return pixels.get() + static_cast<std::ptrdiff_t>(y) * stride_bytes; }

    // An uninitialised picture of the given size with SIMD-friendly rows;
    // nullptr when memory runs out.
    static std::shared_ptr<Picture> Allocate(int width, int height);
};

} // namespace media
