/*
 * Reads libavutil pixel format descriptors to decide three things: whether a format is already
 * 8-bit planar YUV, which planar YUV format to convert to otherwise, and where each component's
 * samples lie. ComponentPlane derives chroma plane sizes from the subsampling shifts, rounded up.
 */
#include "media/filters/PlanarYuv8.h"

extern "C" {
#include <libavutil/pixdesc.h>
}

namespace media {

namespace {

int CeilShift(int value, int shift)
{
    // Rounds up by negating around an arithmetic right shift. Example: width 5 with shift 1 gives
    // -5 >> 1 = -3, so 3 chroma columns.
    return -((-value) >> shift);
}

} // namespace

bool IsPlanarYuv8(AVPixelFormat format)
{
    const AVPixFmtDescriptor* const desc = av_pix_fmt_desc_get(format);
    // Fewer than three components rules out the gray formats.
    if (desc == nullptr || desc->nb_components < 3)
        return false;
    constexpr auto kNotYuv =
        AV_PIX_FMT_FLAG_RGB | AV_PIX_FMT_FLAG_PAL | AV_PIX_FMT_FLAG_HWACCEL
        | AV_PIX_FMT_FLAG_BAYER | AV_PIX_FMT_FLAG_FLOAT | AV_PIX_FMT_FLAG_BITSTREAM;
    if ((desc->flags & kNotYuv) != 0 || (desc->flags & AV_PIX_FMT_FLAG_PLANAR) == 0)
        return false;
    // Only Y, U and V are checked, so a fourth alpha plane as in yuva420p passes. Semi-planar
    // layouts such as nv12 fail because U and V share a plane.
    for (int i = 0; i < 3; ++i) {
        const AVComponentDescriptor& comp = desc->comp[i];
        if (comp.plane != i || comp.depth != 8 || comp.step != 1 || comp.shift != 0
            || comp.offset != 0)
            return false;
    }
    return true;
}

bool IsFullRangeForm(AVPixelFormat format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ420P:
    case AV_PIX_FMT_YUVJ422P:
    case AV_PIX_FMT_YUVJ444P:
    case AV_PIX_FMT_YUVJ440P:
    case AV_PIX_FMT_YUVJ411P:
        return true;
    default:
        return false;
    }
}

AVPixelFormat PlanarYuv8Target(AVPixelFormat format, AVColorRange range)
{
    const AVPixFmtDescriptor* const desc = av_pix_fmt_desc_get(format);
    const bool fullRange = IsFullRangeForm(format) || range == AVCOL_RANGE_JPEG;
    if (desc != nullptr && (desc->flags & AV_PIX_FMT_FLAG_RGB) == 0) {
        // 4:4:4 needs at least three components, so gray, which also has no subsampling, falls
        // through to yuv420p.
        if (desc->log2_chroma_w == 0 && desc->log2_chroma_h == 0 && desc->nb_components >= 3)
            return fullRange ? AV_PIX_FMT_YUVJ444P : AV_PIX_FMT_YUV444P;
        if (desc->log2_chroma_w == 1 && desc->log2_chroma_h == 0)
            return fullRange ? AV_PIX_FMT_YUVJ422P : AV_PIX_FMT_YUV422P;
    }
    if (desc != nullptr && (desc->flags & AV_PIX_FMT_FLAG_RGB) != 0)
        return AV_PIX_FMT_YUV444P; // RGB has no limited form to keep
    // Everything else goes to yuv420p or its full-range form: 4:2:0, 4:1:1, 4:4:0, gray, and any
    // format without a descriptor.
    return fullRange ? AV_PIX_FMT_YUVJ420P : AV_PIX_FMT_YUV420P;
}

PlaneView ComponentPlane(AVFrame& frame, int component)
{
    // Precondition: frame.format is a pixel format that has a descriptor.
    const auto* const desc = av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
    const int plane = desc->comp[component].plane;
    const bool chroma = component == 1 || component == 2;
    PlaneView view;
    view.data = frame.data[plane];
    view.lineSize = frame.linesize[plane];
    view.width = chroma ? CeilShift(frame.width, desc->log2_chroma_w) : frame.width;
    view.height = chroma ? CeilShift(frame.height, desc->log2_chroma_h) : frame.height;
    return view;
}

} // namespace media
