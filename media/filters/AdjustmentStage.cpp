/*
 * A ChainSegment that takes a new reference to each pushed frame and runs its filters on it in the
 * order they were added. It then queues the result, and Pull hands results out first in, first
 * out. Pushing nullptr marks the end; any later push fails, and Pull reports EndOfStream once the
 * queue is empty.
 */
#include "media/filters/AdjustmentStage.h"

#include "media/filters/FfmpegError.h"
#include "media/filters/PlanarYuv8.h"

namespace media {

AdjustmentStage::AdjustmentStage(const VideoFrameFormat& input) : format_(input) {}

void AdjustmentStage::AddFilter(std::unique_ptr<AdjustmentFilter> filter)
{
    filters_.push_back(std::move(filter));
}

bool AdjustmentStage::Push(const AVFrame* frame, std::string& error)
{
    if (frame == nullptr) {
        ended_ = true;
        return true;
    }
    if (ended_) {
        error = "adjustment stage: frame pushed after the end of the stream";
        return false;
    }
    // The format is checked only when there are filters, so an empty stage passes frames of any
    // format through.
    if (!filters_.empty() && !IsPlanarYuv8(static_cast<AVPixelFormat>(frame->format))) {
        error = "adjustment stage: frames must be 8-bit planar YUV";
        return false;
    }
    // The stage adjusts its own reference, so the caller's frame keeps its data; Apply makes the
    // copy writable before it changes pixels.
    FramePtr copy = MakeFrame();
    if (!copy) {
        error = "adjustment stage: " + FfmpegErrorText(AVERROR(ENOMEM));
        return false;
    }
    if (const int result = av_frame_ref(copy.get(), frame); result < 0) {
        error = "adjustment stage: " + FfmpegErrorText(result);
        return false;
    }
    for (const auto& filter : filters_) {
        // The first failing filter stops the run; the partly processed copy is freed and not
        // queued.
        if (const int result = filter->Apply(*copy); result < 0) {
            error = "adjustment stage: " + FfmpegErrorText(result);
            return false;
        }
    }
    ready_.push_back(std::move(copy));
    return true;
}

PullResult AdjustmentStage::Pull(AVFrame* out, std::string& /*error*/)
{
    // `out` is unreferenced even when no frame is ready, so after NeedMore or EndOfStream it holds
    // nothing.
    av_frame_unref(out);
    if (ready_.empty())
        return ended_ ? PullResult::EndOfStream : PullResult::NeedMore;
    av_frame_move_ref(out, ready_.front().get());
    ready_.pop_front();
    return PullResult::Frame;
}

} // namespace media
