/*
 * Wraps a libswresample context that converts decoded frames to one fixed output rate, sample
 * format and channel layout. Convert compares each frame's rate, format and layout with the
 * current set-up. When they differ, it drains what the old context still holds into a frame of its
 * own, sets the context up for the new input, and builds one output frame holding the drained
 * samples followed by the new ones. Flush drains at the end of a stream, Reset discards the
 * context with whatever it holds, and the byte-vector Convert copies plane 0 of the result out.
 */
#include "media/engine/AudioResampler.h"

#include <algorithm>

#include "media/filters/FfmpegError.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace media {

namespace {

// The layout a frame's samples are in; a frame that only counts its
// channels gets the usual layout of that count, one that tells nothing is
// taken as stereo.
int InputLayoutOf(const AVFrame& frame, AVChannelLayout& layout)
{
    // A frame that reports no channels is taken as stereo; these branches return 0, and only the
    // copy can fail with a negative AVERROR.
    if (frame.ch_layout.nb_channels <= 0) {
        av_channel_layout_default(&layout, 2);
        return 0;
    }
    if (frame.ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
        av_channel_layout_default(&layout, frame.ch_layout.nb_channels);
        return 0;
    }
    return av_channel_layout_copy(&layout, &frame.ch_layout);
}

// Pointers to sample `offset` of every plane of `frame`.
std::vector<std::uint8_t*> PlanesAt(AVFrame& frame, int offset)
{
    const auto format = static_cast<AVSampleFormat>(frame.format);
    const bool planar = av_sample_fmt_is_planar(format);
    // Planar input gets one pointer per channel stepping one sample; interleaved input gets one
    // plane stepping a whole sample frame, so S16 stereo advances 4 bytes per offset.
    const int planes = planar ? frame.ch_layout.nb_channels : 1;
    const int step = av_get_bytes_per_sample(format) * (planar ? 1 : frame.ch_layout.nb_channels);
    std::vector<std::uint8_t*> pointers(static_cast<std::size_t>(planes));
    for (int i = 0; i < planes; ++i)
        pointers[static_cast<std::size_t>(i)] = frame.extended_data[i] + static_cast<std::ptrdiff_t>(offset) * step;
    return pointers;
}

std::string ConversionFailure(int error) { return "Cannot convert the sound: " + FfmpegErrorText(error); }

} // namespace

AudioResampler::AudioResampler(int outRate, AVSampleFormat outFormat, int outChannels, double volume)
    : outRate_(outRate), outFormat_(outFormat), volume_(volume)
{
    av_channel_layout_default(&outLayout_, outChannels);
}

AudioResampler::AudioResampler(int outRate, AVSampleFormat outFormat, const AVChannelLayout& outLayout,
                               double volume)
    : outRate_(outRate), outFormat_(outFormat), volume_(volume)
{
    // An unspecified or uncopyable layout falls back to the default layout for its channel count.
    if (outLayout.order == AV_CHANNEL_ORDER_UNSPEC || av_channel_layout_copy(&outLayout_, &outLayout) < 0)
        av_channel_layout_default(&outLayout_, outLayout.nb_channels);
}

AudioResampler::~AudioResampler()
{
    av_channel_layout_uninit(&inLayout_);
    av_channel_layout_uninit(&outLayout_);
}

bool AudioResampler::SameInput(const AVFrame& frame) const
{
    if (frame.sample_rate != inRate_ || frame.format != inFormat_)
        return false;
    AVChannelLayout layout{};
    if (InputLayoutOf(frame, layout) < 0)
        return false;
    const bool same = av_channel_layout_compare(&layout, &inLayout_) == 0;
    // The temporary layout is released whether or not it matched.
    av_channel_layout_uninit(&layout);
    return same;
}

bool AudioResampler::SetUp(const AVFrame& frame, std::string& error)
{
    // The old state is cleared first: after a failure there is no context and inFormat_ is -1, so
    // the next frame counts as changed and is set up again.
    swr_.reset();
    av_channel_layout_uninit(&inLayout_);
    inRate_ = 0;
    inFormat_ = -1;
    int result = InputLayoutOf(frame, inLayout_);
    SwrContext* raw = nullptr;
    if (result >= 0)
        result = swr_alloc_set_opts2(&raw, &outLayout_, outFormat_, outRate_, &inLayout_,
                                     static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0, nullptr);
    swr_.reset(raw);
    // The volume option is set only when it differs from 1.0.
    if (result >= 0 && volume_ != 1.0)
        result = av_opt_set_double(raw, "rematrix_volume", volume_, 0);
    if (result >= 0)
        result = swr_init(raw);
    if (result < 0) {
        swr_.reset();
        error = ConversionFailure(result);
        return false;
    }
    inRate_ = frame.sample_rate;
    inFormat_ = frame.format;
    return true;
}

FramePtr AudioResampler::MakeOutput(int samples, std::string& error) const
{
    FramePtr out = MakeFrame();
    if (!out || av_channel_layout_copy(&out->ch_layout, &outLayout_) < 0) {
        error = "Out of memory";
        return nullptr;
    }
    out->format = outFormat_;
    out->sample_rate = outRate_;
    // At least one sample is allocated so that even an empty request gets valid planes; nb_samples
    // then goes back to 0 so Run appends from the start.
    out->nb_samples = std::max(samples, 1);
    if (av_frame_get_buffer(out.get(), 0) < 0) {
        error = "Out of memory";
        return nullptr;
    }
    out->nb_samples = 0;
    return out;
}

bool AudioResampler::Run(const std::uint8_t** input, int samples, AVFrame& out, std::string& error)
{
    // The room covers `samples` more input plus whatever the context holds; the output lands after
    // the samples out already has.
    const int room = swr_get_out_samples(swr_.get(), samples);
    if (room <= 0)
        return true;
    std::vector<std::uint8_t*> target = PlanesAt(out, out.nb_samples);
    const int converted = swr_convert(swr_.get(), target.data(), room, input, samples);
    if (converted < 0) {
        error = ConversionFailure(converted);
        return false;
    }
    out.nb_samples += converted;
    return true;
}

bool AudioResampler::Convert(const AVFrame& frame, int skip, FramePtr& out, std::string& error)
{
    // skip is clamped into [0, nb_samples]: 1024 samples with skip 100 convert 924, read from
    // sample 100 on.
    const int samples = frame.nb_samples - std::clamp(skip, 0, frame.nb_samples);
    const bool changed = !swr_ || !SameInput(frame);
    // What the old set-up holds goes out before the new sound.
    const int held = swr_ && changed ? std::max(0, swr_get_out_samples(swr_.get(), 0)) : 0;
    // Same input and nothing new: an empty frame, and the held samples stay in the context for
    // later.
    if (!changed && samples == 0) {
        out = MakeOutput(0, error);
        return out != nullptr;
    }
    // The room the new sound needs is known once its conversion is set up;
    // the old one is drained into a frame of its own first.
    FramePtr drained;
    if (held > 0) {
        drained = MakeOutput(held, error);
        if (!drained || !Run(nullptr, 0, *drained, error))
            return false;
    }
    if (changed && !SetUp(frame, error))
        return false;
    const int room = std::max(0, swr_get_out_samples(swr_.get(), samples));
    // Room for the drained samples plus the new ones: 30 drained and a room of 1100 give 1130.
    out = MakeOutput((drained ? drained->nb_samples : 0) + room, error);
    if (!out)
        return false;
    if (drained && drained->nb_samples > 0) {
        const int copied = av_samples_copy(out->extended_data, drained->extended_data, 0, 0, drained->nb_samples,
                                           outLayout_.nb_channels, outFormat_);
        if (copied < 0) {
            error = ConversionFailure(copied);
            return false;
        }
        out->nb_samples = drained->nb_samples;
    }
    // A frame whose samples were all skipped still hands on the drained ones.
    if (samples == 0)
        return true;
    // PlanesAt needs a non-const frame only to build pointers; the samples are read through const
    // pointers.
    std::vector<std::uint8_t*> planes = PlanesAt(const_cast<AVFrame&>(frame), frame.nb_samples - samples);
    std::vector<const std::uint8_t*> input(planes.begin(), planes.end());
    return Run(input.data(), samples, *out, error);
}

bool AudioResampler::Flush(FramePtr& out, std::string& error)
{
    const int held = swr_ ? std::max(0, swr_get_out_samples(swr_.get(), 0)) : 0;
    out = MakeOutput(held, error);
    if (!out)
        return false;
    // Nothing held, including a resampler never set up, gives an empty frame without calling into
    // libswresample.
    return held == 0 || Run(nullptr, 0, *out, error);
}

bool AudioResampler::Convert(const AVFrame& frame, std::vector<std::uint8_t>& out, std::string& error)
{
    FramePtr converted;
    if (!Convert(frame, 0, converted, error))
        return false;
    // Only data[0] is copied, which holds every channel only for an interleaved output format.
    const std::size_t bytes = static_cast<std::size_t>(converted->nb_samples) *
                              static_cast<std::size_t>(av_get_bytes_per_sample(outFormat_)) *
                              static_cast<std::size_t>(outLayout_.nb_channels);
    out.insert(out.end(), converted->data[0], converted->data[0] + bytes);
    return true;
}

void AudioResampler::Reset()
{
    // Held samples are discarded rather than drained, and inFormat_ of -1 makes the next frame set
    // the conversion up afresh.
    swr_.reset();
    av_channel_layout_uninit(&inLayout_);
    inRate_ = 0;
    inFormat_ = -1;
}

} // namespace media
