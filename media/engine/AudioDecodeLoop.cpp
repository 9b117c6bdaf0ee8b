/*
 * Turns each decoded sound frame into an AudioChunk of device-format bytes and pushes it onto the
 * shared chunk queue, driven by the DecodeLoop that calls StartSerial and Offer. StartSerial
 * resets the resampler and takes the seek target of the new serial. Offer stamps each chunk with
 * the frame's time, or with the end of the previous chunk when the frame has none, and trims or
 * drops the sound before that target once per serial.
 */
#include "media/engine/AudioDecodeLoop.h"

#include "media/engine/ThreadName.h"

namespace media {

AudioDecodeLoop::AudioDecodeLoop(InputFile& input, StreamDecoder& decoder, AudioResampler& resampler,
                                 int bytesPerSecond, int bytesPerSampleFrame, PlaybackShared& shared)
    : DecodeLoop(shared.audioPackets, decoder, shared.serial, shared.abort),
      input_(input),
      resampler_(resampler),
      bytesPerSecond_(bytesPerSecond),
      bytesPerSampleFrame_(bytesPerSampleFrame),
      shared_(shared),
      timeBase_(input.AudioStream()->time_base)
{
}

void AudioDecodeLoop::Run()
{
    NameThisThread("adec");
    if (!RunLoop())
        shared_.Fail("Out of memory");
}

void AudioDecodeLoop::StartSerial(int serial)
{
    resampler_.Reset();
    cutBefore_us_ = shared_.TargetOf(serial);
}

void AudioDecodeLoop::Offer(AVFrame* frame)
{
    const std::int64_t stamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp
                                                                               : frame->pts;
    AudioChunk chunk;
    chunk.serial = Serial();
    chunk.pts_us = stamp != AV_NOPTS_VALUE ? input_.ToPosition_us(stamp, timeBase_) : nextPts_us_;
    std::string error;
    const bool converted = resampler_.Convert(*frame, chunk.bytes, error);
    // The frame's contents are released as soon as they are converted, since Offer takes them over
    // from the loop; a failed or empty conversion drops the frame without moving nextPts_us_.
    av_frame_unref(frame);
    if (!converted || chunk.bytes.empty())
        return;
    // Duration follows from the byte count: 17640 bytes at 176400 bytes per second last 100000 us.
    const auto length_us = static_cast<std::int64_t>(chunk.bytes.size()) * 1000000 / bytesPerSecond_;
    nextPts_us_ = chunk.pts_us + length_us;
    if (cutBefore_us_) {
        // With a target of 1050000 and a chunk at 1000000 lasting 100000, cut_us is 50000 and 8820
        // bytes go; a whole chunk before the target is dropped.
        const std::int64_t cut_us = *cutBefore_us_ - chunk.pts_us;
        if (cut_us >= length_us)
            return;
        if (cut_us > 0) {
            auto cut_bytes = static_cast<std::size_t>(cut_us * bytesPerSecond_ / 1000000);
            // Rounding down to a whole sample frame keeps the channels of the interleaved bytes in
            // step.
            cut_bytes -= cut_bytes % static_cast<std::size_t>(bytesPerSampleFrame_);
            chunk.bytes.erase(chunk.bytes.begin(), chunk.bytes.begin() + static_cast<std::ptrdiff_t>(cut_bytes));
            chunk.pts_us += cut_us;
        }
        cutBefore_us_.reset();
    }
    shared_.audioChunks->Push(std::move(chunk));
}

} // namespace media
