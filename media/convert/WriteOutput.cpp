// The mux stage: writes the encoded packets of both encoders into the output
// container and keeps the figures of the output up to date.
#include "media/convert/Pipeline.h"

#include "media/convert/OutputMuxer.h"
#include "media/engine/ThreadName.h"

namespace media {

void WriteOutput(Pipeline& pipeline)
{
    NameThisThread("cv-mux");
    MuxItem item;
    while (pipeline.muxPackets.Pop(item)) {
        AVPacket* packet = item.packet.get();
        if (!item.audio) {
            if (packet->duration <= 0)
                packet->duration = 1;
            const std::int64_t end_us =
                av_rescale_q(packet->pts + packet->duration, item.timeBase, AVRational{1, 1000000});
            if (end_us > pipeline.convertedDuration_us.load())
                pipeline.convertedDuration_us.store(end_us);
        }
        std::string error;
        if (!pipeline.muxer->Write(packet, item.audio, item.timeBase, error)) {
            pipeline.Fail(error);
            pipeline.muxPackets.Abort();
            break;
        }
        if (!item.audio)
            pipeline.framesWritten.fetch_add(1);
        pipeline.bytesWritten.store(pipeline.muxer->BytesWritten());
    }
}

} // namespace media
