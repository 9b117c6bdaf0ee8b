// The video decode stage: decodes from the key frame before the start, drops
// the frames before it (keeping the one shown at the start itself) and hands
// on the frames up to the end, timed in microseconds from the start.
#include "media/convert/Pipeline.h"
#include "media/convert/StageDecodeLoop.h"

#include "media/engine/InputFile.h"
#include "media/engine/ThreadName.h"

namespace media {

namespace {

class StartCutter {
public:
    StartCutter(Pipeline& pipeline) : pipeline_(pipeline) {}

    // False when the stage should stop (end reached, or the queue gone).
    // Moves the frame's contents out.
    bool Take(AVFrame& decoded)
    {
        FramePtr frame = MakeFrame();
        if (!frame) {
            pipeline_.Fail("Out of memory");
            return false;
        }
        av_frame_move_ref(frame.get(), &decoded);
        const AVStream* stream = pipeline_.Input().VideoStream();
        const std::int64_t stamp = frame->best_effort_timestamp;
        const std::int64_t duration_us =
            frame->pkt_duration > 0 ? av_rescale_q(frame->pkt_duration, stream->time_base, AVRational{1, 1000000})
                                    : 0;
        std::int64_t at_us = stamp != AV_NOPTS_VALUE ? pipeline_.Input().ToPosition_us(stamp, stream->time_base)
                                                     : next_us_;
        at_us -= pipeline_.Plan().start_us;
        next_us_ = at_us + duration_us + pipeline_.Plan().start_us;
        frame->pts = at_us;
        frame->pkt_duration = duration_us;
        if (at_us < 0) {
            held_ = std::move(frame);
            return true;
        }
        if (pipeline_.Plan().length_us >= 0 && at_us >= pipeline_.Plan().length_us)
            return false;
        if (held_ && at_us > 0 && !Hand(std::move(held_)))
            return false;
        held_.reset();
        return Hand(std::move(frame));
    }

    // The start lies in the last frame of the input.
    void Finish()
    {
        if (held_ && !handedAny_)
            Hand(std::move(held_));
    }

private:
    bool Hand(FramePtr frame)
    {
        if (frame->pts < 0) {
            frame->pkt_duration = std::max<std::int64_t>(0, frame->pkt_duration + frame->pts);
            frame->pts = 0;
        }
        handedAny_ = true;
        return pipeline_.DecodedFrames().Push(std::move(frame));
    }

    Pipeline& pipeline_;
    FramePtr held_;
    std::int64_t next_us_ = 0;
    bool handedAny_ = false;
};

} // namespace

void DecodeVideo(Pipeline& pipeline, StreamDecoder& decoder)
{
    NameThisThread("cv-vdec");
    StartCutter cutter(pipeline);
    StageDecodeLoop loop(pipeline, pipeline.VideoPackets(), decoder, "video",
                         [&cutter](AVFrame& frame) { return cutter.Take(frame); });
    loop.Run();
    if (!pipeline.Cancelled() && !pipeline.Failed())
        cutter.Finish();
}

} // namespace media
