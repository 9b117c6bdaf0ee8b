#include "media/engine/AudioResampler.h"

#include "media/filters/FfmpegError.h"

extern "C" {
#include <libavutil/channel_layout.h>
}

namespace media {

AudioResampler::AudioResampler(int outRate, int outChannels) : outRate_(outRate), outChannels_(outChannels) {}

AudioResampler::~AudioResampler() { av_channel_layout_uninit(&inLayout_); }

bool AudioResampler::Prepare(const AVFrame* frame, std::string& error)
{
    if (swr_ && frame->sample_rate == inRate_ && frame->format == inFormat_ &&
        av_channel_layout_compare(&frame->ch_layout, &inLayout_) == 0)
        return true;
    swr_.reset();
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, outChannels_);
    AVChannelLayout inLayout{};
    int result = 0;
    if (frame->ch_layout.nb_channels > 0)
        result = av_channel_layout_copy(&inLayout, &frame->ch_layout);
    else
        av_channel_layout_default(&inLayout, 2);
    if (result < 0) {
        av_channel_layout_uninit(&outLayout);
        av_channel_layout_uninit(&inLayout);
        error = "Cannot convert the sound: " + FfmpegErrorText(result);
        return false;
    }
    SwrContext* raw = nullptr;
    result = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_S16, outRate_, &inLayout,
                                     static_cast<AVSampleFormat>(frame->format), frame->sample_rate, 0, nullptr);
    swr_.reset(raw);
    if (result >= 0)
        result = swr_init(raw);
    av_channel_layout_uninit(&outLayout);
    av_channel_layout_uninit(&inLayout_);
    inLayout_ = inLayout;
    if (result < 0) {
        swr_.reset();
        error = "Cannot convert the sound: " + FfmpegErrorText(result);
        return false;
    }
    inRate_ = frame->sample_rate;
    inFormat_ = frame->format;
    return true;
}

bool AudioResampler::Convert(const AVFrame* frame, std::vector<std::uint8_t>& out, std::string& error)
{
    if (!Prepare(frame, error))
        return false;
    const int capacity = swr_get_out_samples(swr_.get(), frame->nb_samples);
    if (capacity <= 0)
        return true;
    const std::size_t start = out.size();
    const std::size_t frameBytes = static_cast<std::size_t>(outChannels_) * 2;
    out.resize(start + static_cast<std::size_t>(capacity) * frameBytes);
    std::uint8_t* target = out.data() + start;
    const int converted = swr_convert(swr_.get(), &target, capacity,
                                      const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
    if (converted < 0) {
        out.resize(start);
        error = "Cannot convert the sound: " + FfmpegErrorText(converted);
        return false;
    }
    out.resize(start + static_cast<std::size_t>(converted) * frameBytes);
    return true;
}

void AudioResampler::Reset()
{
    swr_.reset();
    av_channel_layout_uninit(&inLayout_);
    inRate_ = 0;
    inFormat_ = -1;
}

} // namespace media
