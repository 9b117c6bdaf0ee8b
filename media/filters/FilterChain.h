#pragma once

#include <memory>
#include <string>
#include <string_view>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/pixfmt.h>
#include <libavutil/rational.h>
}

namespace media {

// Geometry and timing of the frames entering or leaving a filter chain.
struct VideoFrameFormat {
    int width = 0;
    int height = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    AVRational timeBase{1, 1};
    AVRational sampleAspectRatio{1, 1};
    AVRational frameRate{0, 1};
    // Full range (AVCOL_RANGE_JPEG) or limited; kept through the conversion to
    // planar YUV that the adjustment filters need.
    AVColorRange colorRange = AVCOL_RANGE_UNSPECIFIED;
};

// What a pull from the chain gave.
enum class PullResult { Frame, NeedMore, EndOfStream, Failed };

// Runs decoded pictures through a filter text such as
// "nativeeq=10:20:0:0, nativehue=0:30:0:0, crop=320:240:0:0, scale=160:120".
// The two adjustment filters "nativeeq" and "nativehue" run in our own stage on
// the 8-bit YUV planes; every other filter goes to a libavfilter graph. Filters
// run in the order the text gives them. An empty text passes frames through.
//
// "nativeeq=brightness:contrast[:brightnessCell:contrastCell]" and
// "nativehue=hue:saturation[:hueCell:saturationCell]" take values in
// -100..100 (others are clamped); a non-zero cell is the decimal address of a
// live cell registered through LiveCells.h, read anew for every frame. At
// 0, 0 a filter leaves the picture exactly as it is. Pictures that are not
// 8-bit planar YUV are converted to it (keeping their range) before them.
// A chain is used from one thread at a time.
class FilterChain {
public:
    virtual ~FilterChain() = default;

    // Builds a chain for frames of `input`. When `outputFormat` is not
    // AV_PIX_FMT_NONE the chain converts its output to it. On failure returns
    // nullptr and puts a one-line reason into `error`.
    static std::unique_ptr<FilterChain> Create(std::string_view filterText,
                                               const VideoFrameFormat& input,
                                               AVPixelFormat outputFormat,
                                               std::string& error);

    // Feeds one frame (the chain does not keep the caller's reference);
    // nullptr marks the end of the stream. False with `error` on failure.
    virtual bool Push(const AVFrame* frame, std::string& error) = 0;

    // Takes the next filtered frame into `out` (unreferenced first).
    virtual PullResult Pull(AVFrame* out, std::string& error) = 0;

    // The format of the frames Pull gives.
    virtual VideoFrameFormat OutputFormat() const = 0;
};

} // namespace media
