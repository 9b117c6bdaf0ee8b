// The video encode stage: encodes the constant-rate frames and hands the
// packets to the muxer; at the end, or when the task is stopped, it flushes
// the encoder so that everything it holds is written.
#include "media/convert/Pipeline.h"

#include "media/engine/ThreadName.h"
#include "media/filters/FfmpegError.h"

extern "C" {
#include <libavutil/intreadwrite.h>
}

namespace media {

namespace {

// Takes every packet the encoder has ready. False when the muxer is gone or
// the encoder failed.
bool HandOver(Pipeline& pipeline, AVCodecContext* encoder, bool audio)
{
    for (;;) {
        PacketPtr packet = MakePacket();
        if (!packet) {
            pipeline.Fail("Out of memory");
            return false;
        }
        const int received = avcodec_receive_packet(encoder, packet.get());
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF)
            return true;
        if (received < 0) {
            pipeline.Fail("The " + std::string(encoder->codec->name) + " encoder failed: " + FfmpegErrorText(received));
            return false;
        }
        if (!audio) {
            std::size_t size = 0;
            const std::uint8_t* stats = av_packet_get_side_data(packet.get(), AV_PKT_DATA_QUALITY_STATS, &size);
            if (stats && size >= 4)
                pipeline.Figures().quality.store(static_cast<float>(AV_RL32(stats)) / FF_QP2LAMBDA);
        }
        MuxItem item{std::move(packet), audio, encoder->time_base};
        if (!pipeline.MuxPackets().Push(std::move(item)))
            return false;
    }
}

} // namespace

bool EncodeFrame(Pipeline& pipeline, AVCodecContext* encoder, const AVFrame* frame, bool audio)
{
    const int sent = avcodec_send_frame(encoder, frame);
    if (sent < 0 && sent != AVERROR_EOF) {
        pipeline.Fail("The " + std::string(encoder->codec->name) + " encoder refuses the " +
                      (audio ? "sound: " : "pictures: ") + FfmpegErrorText(sent));
        return false;
    }
    return HandOver(pipeline, encoder, audio);
}

void EncodeVideo(Pipeline& pipeline)
{
    NameThisThread("cv-venc");
    AVCodecContext* encoder = pipeline.VideoEncoder();
    bool going = true;
    FramePtr frame;
    while (going && pipeline.VideoFrames().Pop(frame))
        going = EncodeFrame(pipeline, encoder, frame.get(), false);
    if (going)
        EncodeFrame(pipeline, encoder, nullptr, false);
}

} // namespace media
