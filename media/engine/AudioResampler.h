#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/filters/FfmpegHandles.h"

namespace media {

// Converts decoded sound to one output rate, sample format and channel
// layout: the player's device format (signed 16-bit interleaved) or a sound
// encoder's. The input may change its rate, sample format or layout from one
// frame to the next (a broadcast that goes from 5.1 to stereo): the
// conversion is then set up again, and what the old set-up still held comes
// out first, so no sample is lost and no frame is read beyond its planes.
class AudioResampler {
public:
    // `outLayout` with no channels: the default layout of `outChannels`.
    AudioResampler(int outRate, AVSampleFormat outFormat, int outChannels, double volume = 1.0);
    AudioResampler(int outRate, AVSampleFormat outFormat, const AVChannelLayout& outLayout, double volume = 1.0);
    ~AudioResampler();
    AudioResampler(const AudioResampler&) = delete;
    AudioResampler& operator=(const AudioResampler&) = delete;

    // Converts the samples of `frame` from sample `skip` on into `out`, a new
    // frame of the output format (with no samples when there are none yet).
    // False with a reason when the conversion cannot be set up or fails.
    bool Convert(const AVFrame& frame, int skip, FramePtr& out, std::string& error);
    // Hands out what the conversion still holds (at the end of the stream).
    bool Flush(FramePtr& out, std::string& error);
    // Appends the converted samples of `frame` to `out` as interleaved bytes
    // (the player's device buffer; the output format must be interleaved).
    bool Convert(const AVFrame& frame, std::vector<std::uint8_t>& out, std::string& error);

    // Drops the conversion and what it holds (after a seek).
    void Reset();

    int OutChannels() const { return outLayout_.nb_channels; }

private:
    bool SameInput(const AVFrame& frame) const;
    bool SetUp(const AVFrame& frame, std::string& error);
    // A frame of the output format with room for `samples` samples.
    FramePtr MakeOutput(int samples, std::string& error) const;
    // Runs the conversion into `out` after its first `out->nb_samples`
    // samples; `input` null drains it.
    bool Run(const std::uint8_t** input, int samples, AVFrame& out, std::string& error);

    const int outRate_;
    const AVSampleFormat outFormat_;
    AVChannelLayout outLayout_{};
    const double volume_;
    SwrContextPtr swr_;
    int inRate_ = 0;
    int inFormat_ = -1;
    AVChannelLayout inLayout_{};
};

} // namespace media
