/*
 * Runs the video side of the decode loop. DecodeLoop hands each decoded frame to Offer, which
 * stamps it in microseconds and either drops it as late or passes it to the seek selector. Frames
 * the selector releases go through Emit to the converter, and Queue pushes the pictures to the
 * shared picture queue. StartSerial and EndOfStream reset or flush the selector and converter
 * around each serial.
 */
#include "media/engine/VideoDecodeLoop.h"

#include "media/engine/ThreadName.h"

namespace media {

namespace {
// A frame this much behind the clock is not worth converting while more
// frames wait to be decoded.
constexpr std::int64_t kLateDrop_us = 40000;
constexpr std::int64_t kDefaultFrameDuration_us = 40000;
} // namespace

VideoDecodeLoop::VideoDecodeLoop(InputFile& input, StreamDecoder& decoder, PictureConverter& converter,
                                 PlaybackShared& shared)
    : DecodeLoop(shared.videoPackets, decoder, shared.serial, shared.abort),
      input_(input),
      converter_(converter),
      shared_(shared),
      timeBase_(input.VideoStream()->time_base),
      frameDuration_us_(input.Info().frameRate > 0 ? static_cast<std::int64_t>(1e6 / input.Info().frameRate)
                                                   : kDefaultFrameDuration_us)
{
}

void VideoDecodeLoop::Run()
{
    NameThisThread("vdec");
    if (!RunLoop())
        shared_.Fail("Out of memory");
}

void VideoDecodeLoop::StartSerial(int serial)
{
    // A new serial starts the converter afresh and points the selector at that serial's target
    // time.
    converter_.Reset();
    selector_.Start(shared_.TargetOf(serial));
}

void VideoDecodeLoop::EndOfStream()
{
    std::vector<TimedFrame> last;
    // Frames the selector still holds are released and converted before the converter is drained.
    selector_.Finish(last);
    Emit(last);
    std::vector<ConvertedPicture> flushed;
    std::string error;
    // A null frame drains the converter; what it still holds is queued with the nominal frame
    // duration.
    if (converter_.Convert(nullptr, flushed, error))
        Queue(flushed, frameDuration_us_);
    converter_.Reset();
    {
        std::lock_guard lock(shared_.mutex);
        // This is checked under the mutex: if another serial has begun meanwhile, its video is not
        // marked ended.
        if (shared_.serial.load() == Serial())
            shared_.videoEndSerial = Serial();
    }
    // Wakes whoever waits on the picture queue, even when nothing new was pushed.
    shared_.pictures.Wake();
}

void VideoDecodeLoop::Offer(AVFrame* frame)
{
    TimedFrame timed;
    const std::int64_t stamp = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp
                                                                               : frame->pts;
    // With no stamp at all, the frame takes the position right after the previous one.
    timed.pts_us = stamp != AV_NOPTS_VALUE ? input_.ToPosition_us(stamp, timeBase_) : nextPts_us_;
    timed.duration_us =
        frame->pkt_duration > 0 ? av_rescale_q(frame->pkt_duration, timeBase_, AVRational{1, 1000000})
                                : frameDuration_us_;
    nextPts_us_ = timed.pts_us + timed.duration_us;
    timed.frame = MakeFrame();
    // When no frame can be allocated, the decoded one is released and skipped.
    if (!timed.frame) {
        av_frame_unref(frame);
        return;
    }
    av_frame_move_ref(timed.frame.get(), frame);
    std::vector<TimedFrame> release;
    // Late frames are dropped only while the selector is not picking a seek target, so the frame a
    // seek lands on is kept.
    if (!selector_.Active() && TooLate(timed)) {
        std::lock_guard lock(shared_.mutex);
        ++shared_.droppedFrames;
        return;
    }
    selector_.Offer(std::move(timed), release);
    Emit(release);
}

bool VideoDecodeLoop::TooLate(const TimedFrame& frame) const
{
    if (!shared_.playing.load() || shared_.seeking.load() || shared_.videoPackets.Count() == 0)
        return false;
    const auto now = shared_.clock.Get();
    // For example, a frame at 1000000 µs lasting 40000 µs is too late once the clock passes
    // 1080000 µs. A clock with no value drops nothing.
    return now && frame.pts_us + frame.duration_us + kLateDrop_us < *now;
}

void VideoDecodeLoop::Emit(std::vector<TimedFrame>& frames)
{
    for (TimedFrame& timed : frames) {
        if (shared_.abort.load() || failed_)
            return;
        std::vector<ConvertedPicture> pictures;
        std::string error;
        if (!converter_.Convert(timed.frame.get(), pictures, error)) {
            // Halted reports failed_, and later Emit calls return at once.
            failed_ = true;
            shared_.Fail(error);
            return;
        }
        // Pictures keep the decoder's time line (the one the seek selector
        // used) unless the filters moved them onto a time base of their own.
        for (ConvertedPicture& picture : pictures) {
            const bool ownTimeLine = picture.pts != AV_NOPTS_VALUE && av_cmp_q(picture.timeBase, timeBase_) != 0;
            if (!ownTimeLine) {
                picture.pts = AV_NOPTS_VALUE;
                picture.duration = 0;
                picture.picture->pts_us = timed.pts_us;
            }
        }
        Queue(pictures, timed.duration_us);
    }
    frames.clear();
}

void VideoDecodeLoop::Queue(std::vector<ConvertedPicture>& pictures, std::int64_t fallbackDuration_us)
{
    for (ConvertedPicture& converted : pictures) {
        QueuedPicture queued;
        if (converted.pts != AV_NOPTS_VALUE) {
            queued.pts_us = input_.ToPosition_us(converted.pts, converted.timeBase);
            converted.picture->pts_us = queued.pts_us;
        } else {
            queued.pts_us = converted.picture->pts_us;
        }
        queued.duration_us = converted.duration > 0
                                 ? av_rescale_q(converted.duration, converted.timeBase, AVRational{1, 1000000})
                                 : fallbackDuration_us;
        // Each picture carries the serial it was decoded under.
        queued.serial = Serial();
        queued.picture = std::move(converted.picture);
        shared_.pictures.Push(std::move(queued));
    }
}

} // namespace media
