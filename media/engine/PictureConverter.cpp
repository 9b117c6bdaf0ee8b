/*
 * Turns decoded frames into upright BGRA pictures ready to show. Convert first lets Prepare build
 * a filter chain when filter text is set, rebuilding it whenever the frame size or pixel format
 * changes. It then pushes the frame through the chain and drains every filtered frame, or takes
 * the frame directly when there is no chain. ToPicture scales each frame with a cached scaler to
 * its square-pixel size, turns it by the stored turn, and appends it with its time stamp and time
 * base. Reset drops the chain so the next frame builds a fresh one.
 */
#include "media/engine/PictureConverter.h"

#include "media/filters/FfmpegError.h"
#include "media/engine/PictureRotation.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace media {

namespace {

int SwsColorspaceOf(const AVFrame* frame)
{
    // An unlisted or unspecified colour space falls back to the scaler's default coefficients.
    switch (frame->colorspace) {
    case AVCOL_SPC_BT709: return SWS_CS_ITU709;
    case AVCOL_SPC_FCC: return SWS_CS_FCC;
    case AVCOL_SPC_SMPTE240M: return SWS_CS_SMPTE240M;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return SWS_CS_BT2020;
    default: return SWS_CS_DEFAULT;
    }
}

// A ratio counts only when both terms are positive; 0:1 or 1:0 means unknown.
bool Valid(AVRational ratio) { return ratio.num > 0 && ratio.den > 0; }

// The container's pixel shape wins over the frame's (as av_guess does); out
// of a filter chain the frame's own shape is the true one.
AVRational AspectOf(const AVFrame* frame, AVRational container)
{
    if (Valid(container))
        return container;
    if (Valid(frame->sample_aspect_ratio))
        return frame->sample_aspect_ratio;
    return AVRational{1, 1};
}

} // namespace

PictureConverter::PictureConverter(std::string filterText, AVRational timeBase, AVRational frameRate,
                                   AVRational streamAspect, PictureTurn turn)
    : filterText_(std::move(filterText)),
      timeBase_(timeBase),
      frameRate_(frameRate),
      streamAspect_(streamAspect),
      turn_(turn),
      filtered_(MakeFrame()),
      target_(MakeFrame())
{
}

bool PictureConverter::Matches(const AVFrame* frame) const
{
    return frame->width == inWidth_ && frame->height == inHeight_ && frame->format == inFormat_;
}

bool PictureConverter::Prepare(const AVFrame* frame, std::string& error)
{
    // Nothing is rebuilt when the frame looks like the last one and either a chain exists or none
    // is wanted. With filter text set but no chain, a new chain is built.
    if (Matches(frame) && (chain_ || filterText_.empty()))
        return true;
    inWidth_ = frame->width;
    inHeight_ = frame->height;
    inFormat_ = frame->format;
    const AVRational aspect = AspectOf(frame, streamAspect_);
    chain_.reset();
    int outWidth = inWidth_;
    int outHeight = inHeight_;
    AVRational outAspect = aspect;
    if (!filterText_.empty()) {
        VideoFrameFormat input;
        input.width = inWidth_;
        input.height = inHeight_;
        input.pixelFormat = static_cast<AVPixelFormat>(inFormat_);
        input.timeBase = timeBase_;
        input.sampleAspectRatio = aspect;
        input.frameRate = frameRate_;
        chain_ = FilterChain::Create(filterText_, input, AV_PIX_FMT_NONE, error);
        if (!chain_) {
            // Marks the input as unknown, so no later frame matches it.
            inFormat_ = AV_PIX_FMT_NONE;
            return false;
        }
        const VideoFrameFormat output = chain_->OutputFormat();
        outWidth = output.width;
        outHeight = output.height;
        // The chain may change the size and the pixel shape, so the shown size follows its output.
        outAspect = output.sampleAspectRatio;
    }
    // This includes the rotation: at 90 or 270 the sides swap, so 1920x1080 with square pixels
    // becomes 1080x1920.
    outputSize_ = DisplaySizeFor(outWidth, outHeight, outAspect.num, outAspect.den, turn_.clockwise_deg);
    return true;
}

void PictureConverter::Reset()
{
    // The filters may hold frames of the stretch before a seek; a new chain
    // starts clean. Built lazily on the next frame.
    if (chain_) {
        chain_.reset();
        // Clearing the input format makes the next Prepare rebuild, even for a frame of the same
        // size.
        inFormat_ = AV_PIX_FMT_NONE;
    }
}

bool PictureConverter::Convert(const AVFrame* frame, std::vector<ConvertedPicture>& out, std::string& error)
{
    // A null frame asks for a drain: it skips Prepare and reaches the chain as the end of input.
    if (frame && !Prepare(frame, error))
        return false;
    if (!chain_) {
        // Without a chain nothing is held back, so a drain yields nothing.
        if (!frame)
            return true;
        return ToPicture(frame, timeBase_, out, error);
    }
    if (!chain_->Push(frame, error))
        return false;
    // Filtered frames carry the chain's output time base, which may differ from the stream's.
    const AVRational chainBase = chain_->OutputFormat().timeBase;
    while (true) {
        const PullResult result = chain_->Pull(filtered_.get(), error);
        if (result == PullResult::Failed)
            return false;
        // Any result other than a frame ends this call with success.
        if (result != PullResult::Frame)
            return true;
        const bool converted = ToPicture(filtered_.get(), chainBase, out, error);
        // The unref lets filtered_ take the next Pull.
        av_frame_unref(filtered_.get());
        if (!converted)
            return false;
    }
}

bool PictureConverter::PrepareScaler(const AVFrame* frame, DisplaySize upright, std::string& error)
{
    // The scaler is kept while the input size, input format and target size stay the same; any
    // change builds a new one.
    if (sws_ && frame->width == swsInWidth_ && frame->height == swsInHeight_ && frame->format == swsInFormat_ &&
        upright.width == swsOut_.width && upright.height == swsOut_.height)
        return true;
    sws_.reset(sws_alloc_context());
    SwsContext* sws = sws_.get();
    const bool set = sws && av_opt_set_int(sws, "srcw", frame->width, 0) >= 0 &&
                     av_opt_set_int(sws, "srch", frame->height, 0) >= 0 &&
                     av_opt_set_int(sws, "src_format", frame->format, 0) >= 0 &&
                     av_opt_set_int(sws, "dstw", upright.width, 0) >= 0 &&
                     av_opt_set_int(sws, "dsth", upright.height, 0) >= 0 &&
                     av_opt_set_int(sws, "dst_format", AV_PIX_FMT_BGRA, 0) >= 0 &&
                     av_opt_set_int(sws, "sws_flags", SWS_BICUBIC, 0) >= 0 &&
                     // Slices of one picture converted on every core.
                     av_opt_set_int(sws, "threads", av_cpu_count(), 0) >= 0;
    // A failure at any option or at init leaves no scaler, so the next frame tries again.
    if (!set || sws_init_context(sws, nullptr, nullptr) < 0) {
        sws_.reset();
        const char* name = av_get_pix_fmt_name(static_cast<AVPixelFormat>(frame->format));
        error = std::string("Cannot convert pictures of format ") + (name ? name : "unknown");
        return false;
    }
    swsInWidth_ = frame->width;
    swsInHeight_ = frame->height;
    swsInFormat_ = frame->format;
    swsOut_ = upright;
    // -1 matches no real value, so ToPicture sends colour details to the new scaler on its first
    // frame.
    swsColorspace_ = -1;
    swsRange_ = -1;
    return true;
}

bool PictureConverter::ToPicture(const AVFrame* frame, AVRational timeBase, std::vector<ConvertedPicture>& out,
                                 std::string& error)
{
    // With a chain, the container's shape goes in as 0:1, which never counts, so the frame's own
    // shape decides.
    const AVRational aspect = AspectOf(frame, chain_ ? AVRational{0, 1} : streamAspect_);
    // Rotation 0 here: the scaler makes the pixels square, upright, so 720x576 with shape 16:15
    // becomes 768x576; the turn comes afterwards.
    const DisplaySize upright = DisplaySizeFor(frame->width, frame->height, aspect.num, aspect.den, 0);
    if (!PrepareScaler(frame, upright, error))
        return false;
    const int colorspace = SwsColorspaceOf(frame);
    // AVCOL_RANGE_JPEG means full range (1); every other value, unspecified included, is taken as
    // limited (0).
    const int range = frame->color_range == AVCOL_RANGE_JPEG ? 1 : 0;
    // The settings stay on the scaler, so they are sent only when the colour space or range
    // changes. Output is full range, with brightness 0 and contrast and saturation at 1<<16, which
    // is 1.0 in 16.16.
    if (colorspace != swsColorspace_ || range != swsRange_) {
        // A scaler that cannot take the frame's colour space converts with
        // the standard one rather than not at all.
        if (sws_setColorspaceDetails(sws_.get(), sws_getCoefficients(colorspace), range,
                                     sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16) < 0 &&
            sws_setColorspaceDetails(sws_.get(), sws_getCoefficients(SWS_CS_DEFAULT), 0,
                                     sws_getCoefficients(SWS_CS_DEFAULT), 1, 0, 1 << 16, 1 << 16) < 0) {
            error = "Cannot convert a picture: its colour space is not supported";
            return false;
        }
        swsColorspace_ = colorspace;
        swsRange_ = range;
    }
    // The pool hands out a picture of the upright size for the scaler to fill.
    auto picture = scaledPool_.Allocate(upright.width, upright.height);
    if (!picture || !target_) {
        error = "Out of memory";
        return false;
    }
    // The picture's own buffer is the target of the conversion.
    av_frame_unref(target_.get());
    // The frame takes its own reference to the picture's buffer, so the unref after scaling
    // releases only that reference and the picture keeps its pixels.
    target_->buf[0] = av_buffer_ref(picture->buffer.get());
    target_->data[0] = picture->pixels;
    target_->linesize[0] = picture->stride_bytes;
    target_->width = upright.width;
    target_->height = upright.height;
    target_->format = AV_PIX_FMT_BGRA;
    // A failed av_buffer_ref shows as a null buf[0] and is reported as out of memory without
    // scaling.
    const int scaled = target_->buf[0] ? sws_scale_frame(sws_.get(), target_.get(), frame) : AVERROR(ENOMEM);
    av_frame_unref(target_.get());
    if (scaled < 0) {
        error = "Cannot convert a picture: " + FfmpegErrorText(scaled);
        return false;
    }
    // TurnPicture gets the upright picture, the stored turn and a second pool; a null result is
    // taken as out of memory.
    picture = TurnPicture(picture, turn_, turnedPool_);
    if (!picture) {
        error = "Out of memory";
        return false;
    }
    ConvertedPicture converted;
    converted.picture = std::move(picture);
    // The best-effort time stamp comes first, then pts when it is unknown. Both are in timeBase,
    // which is the stream's or the chain's.
    converted.pts = frame->best_effort_timestamp != AV_NOPTS_VALUE ? frame->best_effort_timestamp : frame->pts;
    converted.duration = frame->pkt_duration;
    converted.timeBase = timeBase;
    out.push_back(std::move(converted));
    return true;
}

} // namespace media
