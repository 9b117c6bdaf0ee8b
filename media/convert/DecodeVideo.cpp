// The video decode stage: decodes from the key frame before the start, drops
// the frames before it (keeping the one shown at the start itself) and hands
// on the frames up to the end, timed in microseconds from the start.
#include "media/convert/Pipeline.h"

#include "media/engine/InputFile.h"
#include "media/engine/ThreadName.h"
#include "media/filters/FfmpegError.h"

namespace media {

namespace {

// A run of undecodable packets this long means the stream cannot be read.
constexpr int kMaxFailuresInARow = 50;

class StartCutter {
public:
    StartCutter(Pipeline& pipeline) : pipeline_(pipeline) {}

    // False when the stage should stop (end reached, or the queue gone).
    bool Take(FramePtr frame)
    {
        const AVStream* stream = pipeline_.input.VideoStream();
        const std::int64_t stamp = frame->best_effort_timestamp;
        const std::int64_t duration_us =
            frame->pkt_duration > 0 ? av_rescale_q(frame->pkt_duration, stream->time_base, AVRational{1, 1000000})
                                    : 0;
        std::int64_t at_us = stamp != AV_NOPTS_VALUE ? pipeline_.input.ToPosition_us(stamp, stream->time_base)
                                                     : next_us_;
        at_us -= pipeline_.plan.start_us;
        next_us_ = at_us + duration_us + pipeline_.plan.start_us;
        frame->pts = at_us;
        frame->pkt_duration = duration_us;
        if (at_us < 0) {
            held_ = std::move(frame);
            return true;
        }
        if (pipeline_.plan.length_us >= 0 && at_us >= pipeline_.plan.length_us)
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
        return pipeline_.decodedFrames.Push(std::move(frame));
    }

    Pipeline& pipeline_;
    FramePtr held_;
    std::int64_t next_us_ = 0;
    bool handedAny_ = false;
};

} // namespace

void DecodeVideo(Pipeline& pipeline, AVCodecContext* decoder)
{
    NameThisThread("cv-vdec");
    StartCutter cutter(pipeline);
    int failuresInARow = 0;
    bool going = true;
    bool draining = false;
    while (going) {
        PacketPtr packet;
        if (!draining && !pipeline.videoPackets.Pop(packet)) {
            if (pipeline.cancel.load() || pipeline.Failed())
                break;
            draining = true; // end of input: take the frames the decoder still holds
        }
        const int sent = avcodec_send_packet(decoder, draining ? nullptr : packet.get());
        if (sent < 0 && sent != AVERROR(EAGAIN) && sent != AVERROR_EOF) {
            if (++failuresInARow >= kMaxFailuresInARow) {
                pipeline.Fail("The video of the input cannot be decoded: " + FfmpegErrorText(sent));
                break;
            }
            continue;
        }
        for (;;) {
            FramePtr frame = MakeFrame();
            const int received = avcodec_receive_frame(decoder, frame.get());
            if (received == AVERROR(EAGAIN))
                break;
            if (received == AVERROR_EOF) {
                going = false;
                break;
            }
            if (received < 0) {
                if (++failuresInARow >= kMaxFailuresInARow) {
                    pipeline.Fail("The video of the input cannot be decoded: " + FfmpegErrorText(received));
                    going = false;
                }
                break;
            }
            failuresInARow = 0;
            if (!cutter.Take(std::move(frame))) {
                going = false;
                break;
            }
        }
    }
    if (!pipeline.cancel.load() && !pipeline.Failed())
        cutter.Finish();
    pipeline.videoPackets.Abort(); // the reader need not wait for this stage any more
    pipeline.decodedFrames.Close();
}

} // namespace media
