// One run of a filter chain: either our adjustment stage or a libavfilter
// graph. Segments pass frames on in a pipeline, each fed by the one before.
#pragma once

#include "media/filters/FilterChain.h"

#include <string>

extern "C" {
#include <libavutil/frame.h>
}

namespace media {

class ChainSegment {
public:
    virtual ~ChainSegment() = default;

    // Takes one frame (a new reference to it; the caller keeps its own), or
    // the end of the stream when `frame` is nullptr.
    virtual bool Push(const AVFrame* frame, std::string& error) = 0;

    // The next frame this segment has ready, into `out` (unreferenced first).
    virtual PullResult Pull(AVFrame* out, std::string& error) = 0;

    virtual VideoFrameFormat OutputFormat() const = 0;
};

} // namespace media
