#pragma once

#include <atomic>

#include "media/engine/PacketQueue.h"
#include "media/engine/StreamDecoder.h"
#include "media/filters/FfmpegHandles.h"

namespace media {

// The loop every decoder thread runs: takes packets from its queue, drops
// those of a serial that is already over (a seek came after them) before
// they cost any decoding, flushes the decoder when a new serial starts,
// feeds the decoder and hands each decoded frame on. The end-of-stream mark
// (a null packet) drains the decoder. What happens to the frames is the
// subclass's business.
class DecodeLoop {
public:
    // `currentSerial` is the serial that playback is on now; packets of any
    // other serial are stale. `abort` ends a wait for the decoder.
    DecodeLoop(PacketQueue& packets, StreamDecoder& decoder, const std::atomic<int>& currentSerial,
               const std::atomic<bool>& abort);
    virtual ~DecodeLoop() = default;
    DecodeLoop(const DecodeLoop&) = delete;
    DecodeLoop& operator=(const DecodeLoop&) = delete;

    // Runs until the packet queue is aborted. False when no frame could be
    // allocated (out of memory).
    bool RunLoop();

protected:
    int Serial() const { return serial_; }

    // A new serial starts; the decoder has just been flushed.
    virtual void StartSerial(int serial) = 0;
    // A decoded frame; the callee takes or unreferences its contents.
    virtual void Offer(AVFrame* frame) = 0;
    // The stream of the current serial ended and the decoder is drained.
    virtual void EndOfStream() {}
    // True once the loop should only drain its queue (a fatal error).
    virtual bool Halted() const { return false; }

private:
    void Decode(const AVPacket* packet);
    void Drain();

    PacketQueue& packets_;
    StreamDecoder& decoder_;
    const std::atomic<int>& currentSerial_;
    const std::atomic<bool>& abort_;
    FramePtr frame_;
    int serial_ = -1;
};

} // namespace media
