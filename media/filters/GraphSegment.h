// A run of libavfilter filters (crop, pad, scale, format ...) between a buffer
// source and a buffer sink.
#pragma once

#include "media/filters/ChainSegment.h"
#include "media/filters/FfmpegHandles.h"

#include <memory>
#include <string>

namespace media {

class GraphSegment final : public ChainSegment {
public:
    // Builds and configures buffer -> `filters` -> buffersink for frames of
    // `input`. `filters` is libavfilter's own text of a single chain, e.g.
    // "crop=320:240:0:0,scale=160:120". On failure returns nullptr and a
    // one-line reason with FFmpeg's error text.
    static std::unique_ptr<GraphSegment> Create(const std::string& filters,
                                                const VideoFrameFormat& input,
                                                std::string& error);

    bool Push(const AVFrame* frame, std::string& error) override;
    PullResult Pull(AVFrame* out, std::string& error) override;
    VideoFrameFormat OutputFormat() const override { return output_; }

private:
    GraphSegment() = default;

    FilterGraphPtr graph_;
    AVFilterContext* source_ = nullptr; // owned by graph_
    AVFilterContext* sink_ = nullptr;   // owned by graph_
    VideoFrameFormat output_;
    std::string filters_;
};

} // namespace media
