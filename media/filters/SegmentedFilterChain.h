// The filter chain as a pipeline of segments: adjustment stages and
// libavfilter graphs in the order of the filter text.
#pragma once

#include "media/filters/ChainSegment.h"
#include "media/filters/FilterChain.h"

#include <memory>
#include <vector>

namespace media {

class SegmentedFilterChain final : public FilterChain {
public:
    // `segments` must not be empty; each one takes the output of the one
    // before it.
    explicit SegmentedFilterChain(std::vector<std::unique_ptr<ChainSegment>> segments);

    bool Push(const AVFrame* frame, std::string& error) override;
    PullResult Pull(AVFrame* out, std::string& error) override;
    VideoFrameFormat OutputFormat() const override;

private:
    // Pulls from segment `index`, feeding it from the segments before it as
    // long as it needs more.
    PullResult PullFrom(std::size_t index, AVFrame* out, std::string& error);

    std::vector<std::unique_ptr<ChainSegment>> segments_;
    // Per segment: the end of the stream has been passed into it.
    std::vector<bool> endPushed_;
    bool failed_ = false;
};

} // namespace media
