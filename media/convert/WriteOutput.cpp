// The mux stage: writes the encoded packets of both encoders into the output
// container and keeps the figures of the output up to date. Sound packets
// wait until the video has reached their time: the sound encoder runs ahead
// of the video one, and a stopped task must not end with seconds of sound
// after its last picture.
#include "media/convert/Pipeline.h"

#include <deque>

#include "media/convert/OutputMuxer.h"
#include "media/engine/ThreadName.h"

namespace media {

namespace {

std::int64_t StartOf(const MuxItem& item)
{
    return av_rescale_q(item.packet->pts, item.timeBase, AVRational{1, 1000000});
}

class MuxStage {
public:
    explicit MuxStage(Pipeline& pipeline) : pipeline_(pipeline) {}

    bool Take(MuxItem item)
    {
        if (item.audio) {
            heldSound_.push_back(std::move(item));
            return WriteSoundUpTo(videoEnd_us_);
        }
        AVPacket* packet = item.packet.get();
        if (packet->duration <= 0)
            packet->duration = 1;
        videoEnd_us_ = std::max(videoEnd_us_, av_rescale_q(packet->pts + packet->duration, item.timeBase,
                                                           AVRational{1, 1000000}));
        if (!Write(item))
            return false;
        pipeline_.Figures().framesWritten.fetch_add(1);
        pipeline_.Figures().convertedDuration_us.store(videoEnd_us_);
        return WriteSoundUpTo(videoEnd_us_);
    }

    // A stopped task keeps only the sound its pictures cover.
    void Finish(bool stopped) { WriteSoundUpTo(stopped ? videoEnd_us_ : INT64_MAX); }

private:
    bool WriteSoundUpTo(std::int64_t end_us)
    {
        while (!heldSound_.empty() && StartOf(heldSound_.front()) < end_us) {
            if (!Write(heldSound_.front()))
                return false;
            heldSound_.pop_front();
        }
        return true;
    }

    bool Write(MuxItem& item)
    {
        std::string error;
        if (!pipeline_.Muxer().Write(item.packet.get(), item.audio, item.timeBase, error)) {
            pipeline_.Fail(error);
            return false;
        }
        pipeline_.Figures().bytesWritten.store(pipeline_.Muxer().BytesWritten());
        return true;
    }

    Pipeline& pipeline_;
    std::deque<MuxItem> heldSound_;
    std::int64_t videoEnd_us_ = INT64_MIN;
};

} // namespace

void WriteOutput(Pipeline& pipeline)
{
    NameThisThread("cv-mux");
    MuxStage stage(pipeline);
    MuxItem item;
    bool going = true;
    while (going && pipeline.MuxPackets().Pop(item))
        going = stage.Take(std::move(item));
    if (going && !pipeline.Failed())
        stage.Finish(pipeline.Cancelled());
}

} // namespace media
