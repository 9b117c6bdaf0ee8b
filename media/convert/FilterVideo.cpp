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

std::int64_t MaxTicks(const OutputPlan& plan)
{
    if (plan.length_us < 0)
        return -1;
    return av_rescale_q_rnd(plan.length_us, AVRational{1, 1000000}, av_inv_q(plan.video.frameRate),
                            AV_ROUND_NEAR_INF);
}

class FilterStage {
public:
    explicit FilterStage(Pipeline& pipeline) : pipeline_(pipeline) {}

    bool Take(const AVFrame* frame)
    {
        if (!chain_ && !CreateChain(*frame))
            return false;
        std::string error;
        if (!chain_->Push(frame, error)) {
            pipeline_.Fail("The video filters failed: " + error);
            return false;
        }
        return PullAll();
    }

    bool Finish()
    {
        if (!chain_)
            return true;
        std::string error;
        if (!chain_->Push(nullptr, error)) {
            pipeline_.Fail("The video filters failed: " + error);
            return false;
        }
        return PullAll() && rate_->Finish(Emitter());
    }

private:
    bool CreateChain(const AVFrame& frame)
    {
        const VideoPlan& plan = pipeline_.plan.video;
        std::string error;
        chain_ = FilterChain::Create(plan.filterText, FormatOf(frame, pipeline_.sourceFrameRate), plan.pixelFormat, error);
        if (!chain_) {
            pipeline_.Fail("The video filters \"" + plan.filterText + "\" are refused: " + error);
            return false;
        }
        const VideoFrameFormat out = chain_->OutputFormat();
        if (out.width != plan.width || out.height != plan.height) {
            pipeline_.Fail("The picture size of the input changes; the output cannot follow it");
            return false;
        }
        rate_.emplace(out.timeBase, plan.frameRate, MaxTicks(pipeline_.plan));
        return true;
    }

    bool PullAll()
    {
        for (;;) {
            FramePtr out = MakeFrame();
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
                pipeline_.Fail("Out of memory");
                return false;
            }
            copy->pts = tick;
            copy->pict_type = AV_PICTURE_TYPE_NONE;
            return pipeline_.videoFrames.Push(std::move(copy));
        };
    }

    Pipeline& pipeline_;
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
    while (going && pipeline.decodedFrames.Pop(frame))
        going = stage.Take(frame.get());
    if (going && !pipeline.cancel.load() && !pipeline.Failed())
        stage.Finish();
    pipeline.decodedFrames.Abort();
    pipeline.videoFrames.Close();
}

} // namespace media
