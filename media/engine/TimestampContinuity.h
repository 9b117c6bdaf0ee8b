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
// marks a jump, and the stream is shifted so that it goes on from where it
// was. The offset belongs to the file: the other streams take it over when
// they reach the jump, so picture and sound keep their distance, and the
// last packets of a stream that still come from the piece before keep the
// offset they had. Formats whose time stamps are meant to be continuous are
// left alone.
class TimestampContinuity {
public:
    // Follows the streams of `context` (its flags decide whether jumps are
    // possible at all); `leadingStream` (the picture) stays exactly
    // continuous, the others follow its offset.
    TimestampContinuity(const AVFormatContext& context, int leadingStream);

    // Shifts `packet` (read from `context`) by the offset found so far, and
    // finds a new offset when the packet jumps.
    void Adjust(AVPacket& packet);
    // Forgets where the streams were: reading moved somewhere else.
    void Reset();

    std::int64_t Offset_us() const { return offset_us_; }

private:
    // A stream's clock as read from the file, before any shift.
    struct StreamClock {
        std::int64_t next_us = AV_NOPTS_VALUE; // where the stream should go on
        std::int64_t last_us = AV_NOPTS_VALUE; // its latest decoding time
        std::int64_t offset_us = 0;            // the shift its packets get
    };

    static bool Jumps(std::int64_t delta_us, std::int64_t read_us, std::int64_t last_us);

    const AVFormatContext& context_;
    const bool mayJump_;
    const int leadingStream_;
    std::int64_t offset_us_ = 0;
    std::vector<StreamClock> clocks_;
};

} // namespace media
