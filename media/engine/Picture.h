#pragma once

#include <cstdint>
#include <memory>

extern "C" {
#include <libavutil/buffer.h>
}

namespace media {

struct BufferRefDeleter {
    void operator()(AVBufferRef* buffer) const { av_buffer_unref(&buffer); }
};
using BufferRefPtr = std::unique_ptr<AVBufferRef, BufferRefDeleter>;

// A picture ready to show: 32-bit pixels in byte order B, G, R, A (alpha
// 255), rows `stride_bytes` apart. Once handed out a picture is never
// changed, so threads share it through std::shared_ptr<const Picture>. The
// pixels live in a reference-counted FFmpeg buffer, usually from a pool.
struct Picture {
    int width = 0;
    int height = 0;
    int stride_bytes = 0;
    std::int64_t pts_us = 0;
    BufferRefPtr buffer;
    std::uint8_t* pixels = nullptr;

    std::uint8_t* Row(int y) { return pixels + static_cast<std::ptrdiff_t>(y) * stride_bytes; }
    const std::uint8_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride_bytes; }

    // Row length for a width, rounded up for SIMD-friendly rows.
    static int StrideFor(int width);
    // An uninitialised picture of its own (no pool); nullptr when memory
    // runs out or the size is empty.
    static std::shared_ptr<Picture> Allocate(int width, int height);
};

} // namespace media
