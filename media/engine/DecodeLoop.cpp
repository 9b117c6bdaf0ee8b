#include "media/engine/DecodeLoop.h"

namespace media {

DecodeLoop::DecodeLoop(PacketQueue& packets, StreamDecoder& decoder, const std::atomic<int>& currentSerial,
                       const std::atomic<bool>& abort)
    : packets_(packets), decoder_(decoder), currentSerial_(currentSerial), abort_(abort), frame_(MakeFrame())
{
}

bool DecodeLoop::RunLoop()
{
    if (!frame_)
        return false;
    QueuedPacket queued;
    while (packets_.Pop(queued)) {
        // A seek already moved on: this packet's pictures or sound would be
        // thrown away after decoding, so it goes now.
        if (queued.serial != currentSerial_.load())
            continue;
        if (queued.serial != serial_) {
            decoder_.Flush();
            serial_ = queued.serial;
            StartSerial(serial_);
        }
        if (Halted())
            continue;
        if (queued.packet)
            Decode(queued.packet.get());
        else
            Drain();
    }
    return true;
}

void DecodeLoop::Decode(const AVPacket* packet)
{
    while (true) {
        const int sent = decoder_.Send(packet);
        while (decoder_.Receive(frame_.get()) >= 0)
            Offer(frame_.get());
        // EAGAIN: the decoder had frames to give first; now it takes the
        // packet. Any other error is a damaged packet: skip it.
        if (sent != AVERROR(EAGAIN) || abort_.load())
            return;
    }
}

void DecodeLoop::Drain()
{
    decoder_.Send(nullptr);
    while (decoder_.Receive(frame_.get()) >= 0)
        Offer(frame_.get());
    EndOfStream();
    // Ready for packets again should a seek follow the end.
    decoder_.Flush();
}

} // namespace media
