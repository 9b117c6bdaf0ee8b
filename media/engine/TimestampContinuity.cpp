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

TimestampContinuity::TimestampContinuity(const AVFormatContext& context)
    : context_(context), mayJump_(context.iformat && (context.iformat->flags & AVFMT_TS_DISCONT))
{
}

void TimestampContinuity::Adjust(AVPacket& packet)
{
    if (!mayJump_ || packet.stream_index < 0 || static_cast<unsigned>(packet.stream_index) >= context_.nb_streams)
        return;
    const AVRational timeBase = context_.streams[packet.stream_index]->time_base;
    if (offset_us_ != 0)
        Shift(packet, offset_us_, timeBase);
    if (packet.dts == AV_NOPTS_VALUE)
        return;
    if (clocks_.size() < context_.nb_streams)
        clocks_.resize(context_.nb_streams);
    StreamClock& clock = clocks_[static_cast<std::size_t>(packet.stream_index)];
    std::int64_t dts_us = av_rescale_q(packet.dts, timeBase, kMicroseconds);
    if (clock.next_us != AV_NOPTS_VALUE) {
        const std::int64_t delta_us = dts_us - clock.next_us;
        const bool jump = delta_us < -kJumpThreshold_us || delta_us > kJumpThreshold_us ||
                          dts_us + kStepBackTolerance_us < clock.last_us;
        if (jump) {
            offset_us_ -= delta_us;
            Shift(packet, -delta_us, timeBase);
            dts_us -= delta_us;
        }
    }
    const std::int64_t duration_us =
        packet.duration > 0 ? av_rescale_q(packet.duration, timeBase, kMicroseconds) : 0;
    clock.last_us = clock.last_us == AV_NOPTS_VALUE ? dts_us : std::max(clock.last_us, dts_us);
    clock.next_us = dts_us + duration_us;
}

void TimestampContinuity::Reset()
{
    offset_us_ = 0;
    clocks_.clear();
}

} // namespace media
