#include "media/convert/EncoderSetup.h"

#include "media/filters/FfmpegError.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
}

namespace media {

namespace {

struct DictionaryDeleter {
    void operator()(AVDictionary* dictionary) const { av_dict_free(&dictionary); }
};

// Opens `context` with the extra options; an option whose value the encoder
// does not accept is named in the reason.
bool OpenWithOptions(AVCodecContext* context, const std::vector<ExtOption>& options, std::string& error)
{
    // A failed open clears the context's codec.
    const AVCodec* codec = context->codec;
    for (const ExtOption& option : options) {
        const int set = av_opt_set(context, option.first.c_str(), option.second.c_str(), AV_OPT_SEARCH_CHILDREN);
        if (set < 0) {
            error = "The " + std::string(codec->name) + " encoder refuses the value \"" + option.second +
                    "\" of its option \"" + option.first + "\": " + FfmpegErrorText(set);
            return false;
        }
    }
    const int opened = avcodec_open2(context, codec, nullptr);
    if (opened < 0) {
        error = "The " + std::string(codec->name) + " encoder refuses these settings: " +
                FfmpegErrorText(opened);
        return false;
    }
    return true;
}

} // namespace

CodecContextPtr OpenVideoEncoder(const VideoPlan& plan, bool globalHeader, std::string& error)
{
    CodecContextPtr context(avcodec_alloc_context3(plan.codec));
    if (!context) {
        error = "Out of memory";
        return nullptr;
    }
    AVCodecContext* c = context.get();
    c->width = plan.width;
    c->height = plan.height;
    c->pix_fmt = plan.pixelFormat;
    c->sample_aspect_ratio = plan.sampleAspectRatio;
    c->color_range = plan.colorRange;
    c->framerate = plan.frameRate;
    c->time_base = av_inv_q(plan.frameRate);
    if (plan.bitRate > 0)
        c->bit_rate = plan.bitRate;
    if (plan.maxRate > 0)
        c->rc_max_rate = plan.maxRate;
    if (plan.minRate > 0)
        c->rc_min_rate = plan.minRate;
    if (plan.bufferSize > 0)
        c->rc_buffer_size = plan.bufferSize;
    if (plan.bitRateTolerance > 0)
        c->bit_rate_tolerance = plan.bitRateTolerance;
    c->codec_tag = plan.codecTag;
    c->thread_count = 0; // one per core where the encoder can use them
    if (globalHeader)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!OpenWithOptions(c, plan.options, error)) {
        const char* format = av_get_pix_fmt_name(plan.pixelFormat);
        error += " (pictures of " + std::to_string(plan.width) + "x" + std::to_string(plan.height) + " " +
                 (format ? format : "?") + " at " + std::to_string(plan.frameRate.num) + "/" +
                 std::to_string(plan.frameRate.den) + " fps)";
        return nullptr;
    }
    return context;
}

CodecContextPtr OpenAudioEncoder(const AudioPlan& plan, bool globalHeader, std::string& error)
{
    CodecContextPtr context(avcodec_alloc_context3(plan.codec));
    if (!context) {
        error = "Out of memory";
        return nullptr;
    }
    AVCodecContext* c = context.get();
    c->sample_rate = plan.sampleRate;
    c->sample_fmt = plan.sampleFormat;
    av_channel_layout_default(&c->ch_layout, plan.channels);
    c->time_base = AVRational{1, plan.sampleRate};
    if (plan.bitRate > 0)
        c->bit_rate = plan.bitRate;
    if (globalHeader)
        c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (!OpenWithOptions(c, plan.options, error)) {
        const char* format = av_get_sample_fmt_name(plan.sampleFormat);
        error += " (sound of " + std::to_string(plan.channels) + " channels at " + std::to_string(plan.sampleRate) +
                 " Hz, " + (format ? format : "?") + ")";
        return nullptr;
    }
    return context;
}

} // namespace media
