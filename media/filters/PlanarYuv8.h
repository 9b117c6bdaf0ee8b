// The picture layout the adjustment filters work on: 8-bit YUV with each of
// Y, U and V in a plane of its own (yuv420p, yuv422p, yuv444p, their full-range
// "j" forms, yuva420p ...).
#pragma once

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
}

namespace media {

bool IsPlanarYuv8(AVPixelFormat format);

// The 8-bit planar YUV format that pictures of `format` are converted to
// before an adjustment filter: the same chroma subsampling where it has a
// planar counterpart (yuv444p for RGB), else yuv420p. Full-range YUV sources
// (`range` AVCOL_RANGE_JPEG) get the full-range "j" form: converting to the
// plain form would squeeze their samples into the limited range.
AVPixelFormat PlanarYuv8Target(AVPixelFormat format, AVColorRange range);

// The full-range "j" forms (yuvj420p ...).
bool IsFullRangeForm(AVPixelFormat format);

// Where the samples of one component (0 = Y, 1 = U, 2 = V) of a planar YUV
// frame lie.
struct PlaneView {
    uint8_t* data = nullptr;
    int lineSize = 0;
    int width = 0;
    int height = 0;
};
PlaneView ComponentPlane(AVFrame& frame, int component);

} // namespace media
