// The filter stage: runs the decoded pictures through the task's filter chain
// (adjustment filters in our stage, the rest in libavfilter), converts them to
// the encoder's pixel format and makes their rate constant.
#include "media/convert/Pipeline.h"

#include "media/convert/ConstantFrameRate.h"
#include "media/engine/ThreadName.h"
#include "media/filters/FilterChain.h"

#include <optional>

namespace media {

namespace {

VideoFrameFormat FormatOf(const AVFrame& frame, AVRational frameRate)
{
    VideoFrameFormat format;
    format.width = frame.width;
    format.height = frame.height;
    format.pixelFormat = static_cast<AVPixelFormat>(frame.format);
    format.timeBase = AVRational{1, 1000000};
    format.sampleAspectRatio = frame.sample_aspect_ratio.num > 0 ? frame.sample_aspect_ratio : AVRational{1, 1};
    format.frameRate = frameRate;
    format.colorRange = frame.color_range;
    return format;
}

// The frames of the converted part at the output rate. A part shorter than
// one frame still gets that frame, as the ffmpeg command gives it.
std::int64_t MaxTicks(const OutputPlan& plan)
{
    if (plan.length_us < 0)
        return -1;
    const std::int64_t ticks = av_rescale_q_rnd(plan.length_us, AVRational{1, 1000000}, av_inv_q(plan.video.frameRate),
                                                AV_ROUND_NEAR_INF);
    return plan.length_us > 0 ? std::max<std::int64_t>(ticks, 1) : ticks;
}

bool SamePicture(const VideoFrameFormat& format, const AVFrame& frame)
{
    return format.width == frame.width && format.height == frame.height && format.pixelFormat == frame.format;
}

class FilterStage {
public:
    explicit FilterStage(Pipeline& pipeline) : pipeline_(pipeline) {}

    bool Take(const AVFrame* frame)
    {
        if (chain_ && !SamePicture(input_, *frame) && !(Drain() && CreateChain(*frame, true)))
            return false;
        if (!chain_ && !CreateChain(*frame, false))
            return false;
        std::string error;
        if (!chain_->Push(frame, error)) {
            pipeline_.Fail("The video filters failed: " + error);
            return false;
        }
        return PullAll();
    }

    bool Finish() { return !chain_ || (Drain() && rate_->Finish(Emitter())); }

private:
    // Runs what the chain still holds out of it.
    bool Drain()
    {
        std::string error;
        if (!chain_->Push(nullptr, error)) {
            pipeline_.Fail("The video filters failed: " + error);
            return false;
        }
        return PullAll();
    }

    // A chain for pictures like `frame`. The size or the pixel format of the
    // input may change on the way (pieces of different recordings joined):
    // the chain is then built again for the new pictures, ending in the
    // output's size, which stays the one the task began with.
    bool CreateChain(const AVFrame& frame, bool again)
    {
        const VideoPlan& plan = pipeline_.Plan().video;
        input_ = FormatOf(frame, pipeline_.SourceFrameRate());
        std::string text = plan.filterText;
        std::string error;
        chain_ = FilterChain::Create(text, input_, plan.pixelFormat, error);
        if (chain_ && again && !SameSize(chain_->OutputFormat())) {
            text += (text.empty() ? "" : ",") + std::string("scale=") + std::to_string(plan.width) + ":" +
                    std::to_string(plan.height);
            chain_ = FilterChain::Create(text, input_, plan.pixelFormat, error);
        }
        if (!chain_) {
            pipeline_.Fail("The video filters \"" + text + "\" are refused: " + error);
            return false;
        }
        if (!SameSize(chain_->OutputFormat())) {
            pipeline_.Fail("The picture size of the input changes; the output cannot follow it");
            return false;
        }
        if (!rate_)
            rate_.emplace(chain_->OutputFormat().timeBase, plan.frameRate, MaxTicks(pipeline_.Plan()));
        return true;
    }

    bool SameSize(const VideoFrameFormat& out) const
    {
        const VideoPlan& plan = pipeline_.Plan().video;
        return out.width == plan.width && out.height == plan.height;
    }

    bool PullAll()
    {
        for (;;) {
            FramePtr out = MakeFrame();
            if (!out) {
                pipeline_.Fail("Out of memory in the video filters");
                return false;
            }
            std::string error;
            switch (chain_->Pull(out.get(), error)) {
            case PullResult::Frame:
                if (!rate_->Add(std::move(out), Emitter()))
                    return false;
                break;
            case PullResult::NeedMore:
            case PullResult::EndOfStream:
                return true;
            case PullResult::Failed:
                pipeline_.Fail("The video filters failed: " + error);
                return false;
            }
        }
    }

    ConstantFrameRate::Emit Emitter()
    {
        return [this](const AVFrame& frame, std::int64_t tick) {
            FramePtr copy(av_frame_clone(&frame));
            if (!copy) {
                pipeline_.Fail("Out of memory in the video filters");
                return false;
            }
            copy->pts = tick;
            copy->pict_type = AV_PICTURE_TYPE_NONE;
            return pipeline_.VideoFrames().Push(std::move(copy));
        };
    }

    Pipeline& pipeline_;
    VideoFrameFormat input_;
    std::unique_ptr<FilterChain> chain_;
    std::optional<ConstantFrameRate> rate_;
};

} // namespace

void FilterVideo(Pipeline& pipeline)
{
    NameThisThread("cv-filter");
    FilterStage stage(pipeline);
    bool going = true;
    FramePtr frame;
    while (going && pipeline.DecodedFrames().Pop(frame))
        going = stage.Take(frame.get());
    if (going && !pipeline.Cancelled() && !pipeline.Failed())
        stage.Finish();
}

} // namespace media
