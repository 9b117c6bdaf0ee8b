#pragma once

#include <functional>
#include <string>

#include "media/convert/Pipeline.h"
#include "media/engine/DecodeLoop.h"
#include "media/engine/PacketSource.h"

namespace media {

// The decoder loop of a conversion stage: the engine's DecodeLoop fed from
// the stage's packet queue. The reader closing the queue ends the stream: the
// decoder is drained and its last frames handed on. A stop or a failure of
// the task (the queue aborted) ends the loop at once, and so does a consumer
// that has all it needs. A long run of undecodable packets fails the task.
class StageDecodeLoop final : private PacketSource, public DecodeLoop {
public:
    // Takes one decoded frame; it may move the frame's contents out. False
    // when the stage should stop (the converted part is complete, or the
    // next stage is gone).
    using TakeFrame = std::function<bool(AVFrame& frame)>;

    // `streamName` names the stream in the failure text ("video", "sound").
    StageDecodeLoop(Pipeline& pipeline, BoundedQueue<PacketPtr>& packets, StreamDecoder& decoder,
                    std::string streamName, TakeFrame take);

    void Run();

private:
    bool Pop(QueuedPacket& out) override;
    void Offer(AVFrame* frame) override;
    bool Finished() const override { return finished_; }
    bool GiveUp(int error, int failuresInARow) override;

    Pipeline& pipeline_;
    BoundedQueue<PacketPtr>& packets_;
    const std::string streamName_;
    const TakeFrame take_;
    bool endSent_ = false;
    bool finished_ = false;
};

} // namespace media
