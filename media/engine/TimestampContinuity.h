#pragma once

#include <cstdint>
#include <vector>

#include "media/filters/FfmpegHandles.h"

namespace media {

// Makes the time stamps of a file continuous where the container allows them
// to jump: pieces of an MPEG transport stream joined end to end start their
// clocks again in the middle of the file. As the ffmpeg command does, a
// packet whose decoding time lies more than 10 s away from where its stream
// was expected to go on, or more than 0.1 s before the stream's last one,
// marks a jump: that packet and every later one of the file are shifted so
// that the stream goes on from where it was. Formats whose time stamps are
// meant to be continuous are left alone.
class TimestampContinuity {
public:
    // Follows the streams of `context` (its flags decide whether jumps are
    // possible at all).
    explicit TimestampContinuity(const AVFormatContext& context);

    // Shifts `packet` (read from `context`) by the offset found so far, and
    // finds a new offset when the packet jumps.
    void Adjust(AVPacket& packet);
    // Forgets where the streams were: reading moved somewhere else.
    void Reset();

    std::int64_t Offset_us() const { return offset_us_; }

private:
    struct StreamClock {
        std::int64_t next_us = AV_NOPTS_VALUE; // where the stream should go on
        std::int64_t last_us = AV_NOPTS_VALUE; // its latest decoding time
    };

    const AVFormatContext& context_;
    const bool mayJump_;
    std::int64_t offset_us_ = 0;
    std::vector<StreamClock> clocks_;
};

} // namespace media
