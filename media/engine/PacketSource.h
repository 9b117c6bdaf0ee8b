#pragma once

#include "media/filters/FfmpegHandles.h"

namespace media {

// A packet on its way from the demuxer to a decoder. A null packet marks the
// end of the stream. `serial` tells which stretch of playback it belongs to:
// every seek starts a new serial, and a decoder that sees a new one flushes.
struct QueuedPacket {
    PacketPtr packet;
    int serial = 0;
};

// Where a decoder loop takes its packets from: the player's packet queue,
// or a conversion stage's queue.
class PacketSource {
public:
    virtual ~PacketSource() = default;

    // Waits for the next packet; false when there are no more.
    virtual bool Pop(QueuedPacket& out) = 0;
};

} // namespace media
