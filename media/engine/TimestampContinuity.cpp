#include "media/engine/TimestampContinuity.h"

#include <algorithm>

namespace media {

namespace {

constexpr AVRational kMicroseconds{1, 1000000};
// The ffmpeg command's -dts_delta_threshold.
constexpr std::int64_t kJumpThreshold_us = 10'000'000;
// A step back this long is a jump even below the threshold.
constexpr std::int64_t kStepBackTolerance_us = 100'000;

void Shift(AVPacket& packet, std::int64_t shift_us, AVRational timeBase)
{
    const std::int64_t shift = av_rescale_q(shift_us, kMicroseconds, timeBase);
    if (packet.pts != AV_NOPTS_VALUE)
        packet.pts += shift;
    if (packet.dts != AV_NOPTS_VALUE)
        packet.dts += shift;
}

} // namespace

TimestampContinuity::TimestampContinuity(const AVFormatContext& context, int leadingStream)
    : context_(context),
      mayJump_(context.iformat && (context.iformat->flags & AVFMT_TS_DISCONT)),
      leadingStream_(leadingStream)
{
}

void TimestampContinuity::Adjust(AVPacket& packet)
{
    if (!mayJump_ || packet.stream_index < 0 || static_cast<unsigned>(packet.stream_index) >= context_.nb_streams)
        return;
    const AVRational timeBase = context_.streams[packet.stream_index]->time_base;
    if (clocks_.size() < context_.nb_streams)
        clocks_.resize(context_.nb_streams);
    StreamClock& clock = clocks_[static_cast<std::size_t>(packet.stream_index)];
    if (packet.dts != AV_NOPTS_VALUE) {
        const std::int64_t read_us = av_rescale_q(packet.dts, timeBase, kMicroseconds);
        if (clock.next_us == AV_NOPTS_VALUE) {
            // A stream's first packet goes with the others.
            clock.offset_us = offset_us_;
        } else if (Jumps(read_us - clock.next_us, read_us, clock.last_us)) {
            // The stream's own clock jumped. The leading stream (the
            // picture) goes on exactly from where it was, and its jump sets
            // the file's offset. Another stream takes the file's offset when
            // that continues it, so the streams of a piece keep their
            // distance; otherwise its jump sets the offset. Packets of the
            // old piece that come after another stream's jump keep the
            // offset they had.
            const std::int64_t expected_us = clock.next_us + clock.offset_us;
            const std::int64_t gap_us = read_us + offset_us_ - expected_us;
            if (packet.stream_index == leadingStream_ || gap_us < -kStepBackTolerance_us ||
                gap_us > kJumpThreshold_us)
                offset_us_ = expected_us - read_us;
            clock.offset_us = offset_us_;
            clock.last_us = AV_NOPTS_VALUE;
        }
        const std::int64_t duration_us =
            packet.duration > 0 ? av_rescale_q(packet.duration, timeBase, kMicroseconds) : 0;
        clock.last_us = clock.last_us == AV_NOPTS_VALUE ? read_us : std::max(clock.last_us, read_us);
        clock.next_us = read_us + duration_us;
    }
    if (clock.offset_us != 0)
        Shift(packet, clock.offset_us, timeBase);
}

bool TimestampContinuity::Jumps(std::int64_t delta_us, std::int64_t read_us, std::int64_t last_us)
{
    return delta_us < -kJumpThreshold_us || delta_us > kJumpThreshold_us || read_us + kStepBackTolerance_us < last_us;
}

void TimestampContinuity::Reset()
{
    offset_us_ = 0;
    clocks_.clear();
}

} // namespace media
