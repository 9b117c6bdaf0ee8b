// The demux stage: reads the input from the key frame before the start and
// hands the packets of the video and the sound to their decoders until both
// are past the end of the part converted.
#include "media/convert/Pipeline.h"

#include "media/engine/InputFile.h"
#include "media/engine/ThreadName.h"
#include "media/filters/FfmpegError.h"

namespace media {

namespace {

// Where the converted part ends; a length that reaches past the largest
// time there is means the rest of the input.
std::int64_t EndOf(const OutputPlan& plan)
{
    if (plan.length_us < 0)
        return INT64_MAX;
    std::int64_t end_us = 0;
    if (__builtin_add_overflow(plan.start_us, plan.length_us, &end_us))
        return INT64_MAX;
    return end_us;
}

} // namespace

void ReadPackets(Pipeline& pipeline)
{
    NameThisThread("cv-demux");
    InputFile& input = pipeline.Input();
    const AVStream* video = input.VideoStream();
    const AVStream* audio = pipeline.Plan().audio.present ? input.AudioStream() : nullptr;
    const std::int64_t end_us = EndOf(pipeline.Plan());

    const int sought = input.SeekToKeyFrameBefore(pipeline.Plan().start_us);
    // A Stop during the seek interrupts it: that is a stop, not a failure.
    if (sought < 0 && pipeline.Plan().start_us > 0 && !pipeline.Cancelled())
        pipeline.Fail("Cannot go to the start time in the input: " + FfmpegErrorText(sought));

    bool videoDone = false;
    bool audioDone = audio == nullptr;
    while (!pipeline.Cancelled() && !pipeline.Failed() && !(videoDone && audioDone)) {
        PacketPtr packet = MakePacket();
        if (!packet) {
            pipeline.Fail("Out of memory");
            break;
        }
        const int read = input.ReadPacket(packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0) {
            if (!pipeline.Cancelled())
                pipeline.Fail("Cannot read the input file: " + FfmpegErrorText(read));
            break;
        }
        if (packet->stream_index == video->index && !videoDone) {
            // Decode order: once a packet is decoded after the end, every
            // frame shown before the end is in.
            const std::int64_t stamp = packet->dts != AV_NOPTS_VALUE ? packet->dts : packet->pts;
            const std::int64_t at = input.ToPosition_us(stamp, video->time_base);
            if (stamp != AV_NOPTS_VALUE && at > end_us)
                videoDone = true;
            // A decoder that has all it needs stops taking packets.
            if (!pipeline.VideoPackets().Push(std::move(packet)))
                videoDone = true;
        } else if (audio && packet->stream_index == audio->index && !audioDone) {
            const std::int64_t at = input.ToPosition_us(packet->pts, audio->time_base);
            if (packet->pts != AV_NOPTS_VALUE && at >= end_us) {
                audioDone = true;
                continue;
            }
            if (!pipeline.AudioPackets().Push(std::move(packet)))
                audioDone = true;
        }
    }
}

} // namespace media
