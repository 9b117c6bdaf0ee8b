#include "media/convert/StageDecodeLoop.h"

#include "media/filters/FfmpegError.h"

namespace media {

namespace {

// A run of undecodable packets this long means the stream cannot be read.
constexpr int kMaxFailuresInARow = 50;

} // namespace

StageDecodeLoop::StageDecodeLoop(Pipeline& pipeline, BoundedQueue<PacketPtr>& packets, StreamDecoder& decoder,
                                 std::string streamName, TakeFrame take)
    : DecodeLoop(*this, decoder, pipeline.CancelFlag()),
      pipeline_(pipeline),
      packets_(packets),
      streamName_(std::move(streamName)),
      take_(std::move(take))
{
}

void StageDecodeLoop::Run()
{
    if (!RunLoop())
        pipeline_.Fail("Out of memory");
}

bool StageDecodeLoop::Pop(QueuedPacket& out)
{
    if (packets_.Pop(out.packet))
        return true;
    // The queue ended. Closed by the reader: one end-of-stream mark drains
    // the decoder. Aborted by a stop or a failure: nothing more to do.
    if (endSent_ || pipeline_.Cancelled() || pipeline_.Failed())
        return false;
    endSent_ = true;
    out.packet.reset();
    return true;
}

void StageDecodeLoop::Offer(AVFrame* frame)
{
    if (!take_(*frame))
        finished_ = true;
    av_frame_unref(frame);
}

bool StageDecodeLoop::GiveUp(int error, int failuresInARow)
{
    if (failuresInARow < kMaxFailuresInARow)
        return false;
    pipeline_.Fail("The " + streamName_ + " of the input cannot be decoded: " + FfmpegErrorText(error));
    return true;
}

} // namespace media
