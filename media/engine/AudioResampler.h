#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/filters/FfmpegHandles.h"

namespace media {

// Converts decoded sound to the device's signed 16-bit interleaved format,
// rate and channel count.
class AudioResampler {
public:
    AudioResampler(int outRate, int outChannels);
    ~AudioResampler();
    AudioResampler(const AudioResampler&) = delete;
    AudioResampler& operator=(const AudioResampler&) = delete;

    // Appends the converted samples of `frame` to `out`; false with a reason
    // when the conversion cannot be set up.
    bool Convert(const AVFrame* frame, std::vector<std::uint8_t>& out, std::string& error);

    void Reset();

private:
    bool Prepare(const AVFrame* frame, std::string& error);

    const int outRate_;
    const int outChannels_;
    SwrContextPtr swr_;
    int inRate_ = 0;
    int inFormat_ = -1;
    AVChannelLayout inLayout_{};
};

} // namespace media
