#pragma once

#include <atomic>

#include "media/engine/PacketSource.h"
#include "media/engine/StreamDecoder.h"
#include "media/filters/FfmpegHandles.h"

namespace media {

// The loop every decoder thread runs, the player's and the converter's: takes
// packets from its source, drops those of a serial that is already over (a
// seek came after them) before they cost any decoding, flushes the decoder
// when a new serial starts, feeds the decoder and hands each decoded frame
// on. The end-of-stream mark (a null packet) drains the decoder. What happens
// to the frames, when the consumer has enough and how many damaged packets
// a stream may have are the subclass's business.
class DecodeLoop {
public:
    // A loop over the player's queue: `currentSerial` is the serial that
    // playback is on now; packets of any other serial are stale. `abort` ends
    // a wait for the decoder.
    DecodeLoop(PacketSource& packets, StreamDecoder& decoder, const std::atomic<int>& currentSerial,
               const std::atomic<bool>& abort);
    // A loop over a source that never seeks: every packet is current.
    DecodeLoop(PacketSource& packets, StreamDecoder& decoder, const std::atomic<bool>& abort);
    virtual ~DecodeLoop() = default;
    DecodeLoop(const DecodeLoop&) = delete;
    DecodeLoop& operator=(const DecodeLoop&) = delete;

    // Runs until the source has no more packets, the consumer is Finished or
    // the stream is given up. False when no frame could be allocated (out of
    // memory).
    bool RunLoop();

protected:
    int Serial() const { return serial_; }

    // A new serial starts; the decoder has just been flushed.
    virtual void StartSerial(int /*serial*/) {}
    // A decoded frame; the callee takes or unreferences its contents.
    virtual void Offer(AVFrame* frame) = 0;
    // The stream of the current serial ended and the decoder is drained.
    virtual void EndOfStream() {}
    // True once the loop should only drain its queue (a fatal error).
    virtual bool Halted() const { return false; }
    // True once the consumer has all it wants: the loop ends at once, leaving
    // the rest of the source and whatever the decoder still holds.
    virtual bool Finished() const { return false; }
    // The decoder refused a packet or failed to decode one (`error`), the
    // `failuresInARow`th time since it last gave a frame. True gives the
    // stream up: the loop ends. By default damaged packets are skipped,
    // however many come.
    virtual bool GiveUp(int /*error*/, int /*failuresInARow*/) { return false; }

private:
    void Decode(const AVPacket* packet);
    void Drain();
    // Hands on every frame the decoder has ready; returns the decoder's
    // answer that ended the run (0 when the consumer has all it wants).
    int ReceiveFrames();
    void CountFailure(int error);
    bool Ended() const { return givenUp_ || Finished(); }

    PacketSource& packets_;
    StreamDecoder& decoder_;
    const std::atomic<int>* currentSerial_;  // null: no seeks, every packet is current
    const std::atomic<bool>& abort_;
    FramePtr frame_;
    int serial_ = -1;
    int failuresInARow_ = 0;
    bool givenUp_ = false;
};

} // namespace media
