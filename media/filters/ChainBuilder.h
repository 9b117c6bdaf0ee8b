// Turns the filters of a filter text into chain segments: consecutive
// "nativeeq" / "nativehue" filters share one adjustment stage, consecutive
// other filters one libavfilter graph. Before an adjustment stage whose input
// is not 8-bit planar YUV the preceding graph (or a new one) converts it.
#pragma once

#include "media/filters/ChainSegment.h"
#include "media/filters/FilterText.h"

#include <memory>
#include <string>
#include <vector>

namespace media {

class ChainBuilder {
public:
    explicit ChainBuilder(const VideoFrameFormat& input);

    // Adds the next filter of the text. False with a reason on a bad filter.
    bool Add(const FilterItem& item, std::string& error);

    // Closes the chain, converting to `outputFormat` unless it is
    // AV_PIX_FMT_NONE, and hands over the segments (never empty).
    bool Finish(AVPixelFormat outputFormat, std::vector<std::unique_ptr<ChainSegment>>& segments,
                std::string& error);

private:
    bool AddAdjustment(const FilterItem& item, std::string& error);
    void QueueConversion(AVPixelFormat format);
    // Builds the graph of the queued filters, if any.
    bool FlushGraph(std::string& error);

    VideoFrameFormat current_;
    std::vector<std::string> pendingGraph_;
    std::vector<std::unique_ptr<ChainSegment>> segments_;
    bool lastIsAdjustment_ = false;
};

} // namespace media
