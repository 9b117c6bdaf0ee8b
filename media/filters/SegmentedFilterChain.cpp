/*
 * Runs frames through the segments in order, pulling from the end. Input is pushed only into the
 * first segment. Each Pull asks the last segment, and whenever a segment needs more it pulls one
 * frame from the segment before it, recursing down to the first. The end of the stream is passed
 * into each segment at most once. Any failure makes the whole chain refuse further work.
 */
#include "media/filters/SegmentedFilterChain.h"

#include "media/filters/FfmpegHandles.h"

namespace media {

SegmentedFilterChain::SegmentedFilterChain(std::vector<std::unique_ptr<ChainSegment>> segments)
    : segments_(std::move(segments)), endPushed_(segments_.size(), false)
{
}

bool SegmentedFilterChain::Push(const AVFrame* frame, std::string& error)
{
    if (failed_) {
        error = "filter chain: an earlier step failed";
        return false;
    }
    if (frame == nullptr) {
        // A repeated end of stream is accepted and dropped.
        if (endPushed_.front())
            return true;
        endPushed_.front() = true;
    }
    if (!segments_.front()->Push(frame, error)) {
        failed_ = true;
        return false;
    }
    return true;
}

PullResult SegmentedFilterChain::Pull(AVFrame* out, std::string& error)
{
    if (failed_) {
        av_frame_unref(out);
        error = "filter chain: an earlier step failed";
        return PullResult::Failed;
    }
    const PullResult result = PullFrom(segments_.size() - 1, out, error);
    if (result == PullResult::Failed)
        failed_ = true;
    return result;
}

PullResult SegmentedFilterChain::PullFrom(std::size_t index, AVFrame* out, std::string& error)
{
    ChainSegment& segment = *segments_[index];
    while (true) {
        const PullResult own = segment.Pull(out, error);
        // The first segment's NeedMore goes straight back, since only the caller's next Push can
        // satisfy it.
        if (own != PullResult::NeedMore || index == 0)
            return own;

        FramePtr passed = MakeFrame();
        if (!passed) {
            error = "filter chain: out of memory";
            return PullResult::Failed;
        }
        const PullResult before = PullFrom(index - 1, passed.get(), error);
        switch (before) {
        case PullResult::Frame:
            if (!segment.Push(passed.get(), error))
                return PullResult::Failed;
            break;
        case PullResult::EndOfStream:
            // The segment before was drained, and this one was already given the end and still
            // needs more, so it has nothing left.
            if (endPushed_[index])
                return PullResult::EndOfStream; // drained, nothing more to come
            endPushed_[index] = true;
            if (!segment.Push(nullptr, error))
                return PullResult::Failed;
            break;
        case PullResult::NeedMore:
        case PullResult::Failed:
            // NeedMore from below means the first segment is waiting for input, so the caller must
            // push before pulling again.
            return before;
        }
    }
}

VideoFrameFormat SegmentedFilterChain::OutputFormat() const
{
    return segments_.back()->OutputFormat();
}

} // namespace media
