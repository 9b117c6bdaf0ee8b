// A picture adjustment of our own stage, working in place on 8-bit planar YUV.
#pragma once

extern "C" {
#include <libavutil/frame.h>
}

namespace media {

class AdjustmentFilter {
public:
    virtual ~AdjustmentFilter() = default;

    // Adjusts `frame` (an 8-bit planar YUV picture) with the values in force
    // for this frame. A frame that changes is made writable first, so buffers
    // shared with others are never written. Returns 0 or an AVERROR code.
    virtual int Apply(AVFrame& frame) = 0;
};

} // namespace media
