// Our own stage of the chain: a run of "nativeeq" / "nativehue" filters applied
// one after the other to each frame, in place. Without filters it passes
// frames through untouched.
#pragma once

#include "media/filters/AdjustmentFilter.h"
#include "media/filters/ChainSegment.h"
#include "media/filters/FfmpegHandles.h"

#include <deque>
#include <memory>
#include <vector>

namespace media {

class AdjustmentStage final : public ChainSegment {
public:
    // `input` is the format of the frames pushed in; for filters to be added
    // it must be 8-bit planar YUV (see PlanarYuv8.h).
    explicit AdjustmentStage(const VideoFrameFormat& input);

    void AddFilter(std::unique_ptr<AdjustmentFilter> filter);

    bool Push(const AVFrame* frame, std::string& error) override;
    PullResult Pull(AVFrame* out, std::string& error) override;
    VideoFrameFormat OutputFormat() const override { return format_; }

private:
    VideoFrameFormat format_;
    std::vector<std::unique_ptr<AdjustmentFilter>> filters_;
    std::deque<FramePtr> ready_;
    bool ended_ = false;
};

} // namespace media
