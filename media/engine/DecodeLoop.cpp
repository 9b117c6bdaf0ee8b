#include "media/engine/DecodeLoop.h"

namespace media {

namespace {

// EAGAIN (the decoder wants the other call first) and EOF (drained) are the
// decoder's normal answers; anything else is a packet it could not decode.
bool IsFailure(int result) { return result < 0 && result != AVERROR(EAGAIN) && result != AVERROR_EOF; }

// More damaged pictures than any decoder holds at once: draining gives up
// rather than spin on a decoder that only fails.
constexpr int kMaxFailuresWhileDraining = 256;

} // namespace

DecodeLoop::DecodeLoop(PacketSource& packets, StreamDecoder& decoder, const std::atomic<int>& currentSerial,
                       const std::atomic<bool>& abort)
    : packets_(packets), decoder_(decoder), currentSerial_(&currentSerial), abort_(abort), frame_(MakeFrame())
{
}

DecodeLoop::DecodeLoop(PacketSource& packets, StreamDecoder& decoder, const std::atomic<bool>& abort)
    : packets_(packets), decoder_(decoder), currentSerial_(nullptr), abort_(abort), frame_(MakeFrame())
{
}

bool DecodeLoop::RunLoop()
{
    if (!frame_)
        return false;
    QueuedPacket queued;
    while (!Ended() && packets_.Pop(queued)) {
        // A seek already moved on: this packet's pictures or sound would be
        // thrown away after decoding, so it goes now.
        if (currentSerial_ && queued.serial != currentSerial_->load())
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
        if (IsFailure(sent))
            CountFailure(sent);
        ReceiveFrames();
        // EAGAIN: the decoder had frames to give first; now it takes the
        // packet. Any other error is a damaged packet: skip it.
        if (sent != AVERROR(EAGAIN) || abort_.load() || Ended())
            return;
    }
}

void DecodeLoop::Drain()
{
    decoder_.Send(nullptr);
    // A damaged picture among the last ones fails only itself: a
    // frame-threaded decoder still holds the pictures after it, and they
    // come out on the following calls, up to the end of the stream.
    int failuresWhileDraining = 0;
    while (!Ended() && !abort_.load()) {
        const int received = ReceiveFrames();
        if (!IsFailure(received) || ++failuresWhileDraining > kMaxFailuresWhileDraining)
            break;
    }
    EndOfStream();
    // Ready for packets again should a seek follow the end.
    decoder_.Flush();
}

int DecodeLoop::ReceiveFrames()
{
    while (!Ended()) {
        const int received = decoder_.Receive(frame_.get());
        if (received < 0) {
            if (IsFailure(received))
                CountFailure(received);
            return received;
        }
        failuresInARow_ = 0;
        Offer(frame_.get());
    }
    return 0;
}

void DecodeLoop::CountFailure(int error)
{
    ++failuresInARow_;
    if (GiveUp(error, failuresInARow_))
        givenUp_ = true;
}

} // namespace media
