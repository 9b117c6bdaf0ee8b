// The demux stage: reads the input from the key frame before the start and
// hands the packets of the video and the sound to their decoders until both
// are past the end of the part converted.
#include "media/convert/Pipeline.h"

#include "media/engine/InputFile.h"
#include "media/engine/ThreadName.h"
#include "media/filters/FfmpegError.h"

namespace media {

namespace {

std::int64_t EndOf(const OutputPlan& plan)
{
    return plan.length_us >= 0 ? plan.start_us + plan.length_us : INT64_MAX;
}

} // namespace

void ReadPackets(Pipeline& pipeline)
{
    NameThisThread("cv-demux");
    InputFile& input = pipeline.input;
    const AVStream* video = input.VideoStream();
    const AVStream* audio = pipeline.plan.audio.present ? input.AudioStream() : nullptr;
    const std::int64_t end_us = EndOf(pipeline.plan);

    const int sought = input.SeekToKeyFrameBefore(pipeline.plan.start_us);
    if (sought < 0 && pipeline.plan.start_us > 0)
        pipeline.Fail("Cannot go to the start time in the input: " + FfmpegErrorText(sought));

    bool videoDone = false;
    bool audioDone = audio == nullptr;
    while (!pipeline.cancel.load() && !pipeline.Failed() && !(videoDone && audioDone)) {
        PacketPtr packet = MakePacket();
        if (!packet) {
            pipeline.Fail("Out of memory");
            break;
        }
        const int read = input.ReadPacket(packet.get());
        if (read == AVERROR_EOF)
            break;
        if (read < 0) {
            if (!pipeline.cancel.load())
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
            if (!pipeline.videoPackets.Push(std::move(packet)))
                videoDone = true;
        } else if (audio && packet->stream_index == audio->index && !audioDone) {
            const std::int64_t at = input.ToPosition_us(packet->pts, audio->time_base);
            if (packet->pts != AV_NOPTS_VALUE && at >= end_us) {
                audioDone = true;
                continue;
            }
            if (!pipeline.audioPackets.Push(std::move(packet)))
                audioDone = true;
        }
    }
    pipeline.videoPackets.Close();
    pipeline.audioPackets.Close();
}

} // namespace media
