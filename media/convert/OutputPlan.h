#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "media/convert/ExtOptions.h"
#include "media/convert/ConvertRecords.h"
#include "media/filters/FfmpegHandles.h"

namespace media {

class InputFile;

// The video of an output: what the encoder gets and how it is set up.
struct VideoPlan {
    const AVCodec* codec = nullptr;
    std::string filterText;        // the chain the decoded pictures go through
    AVRational frameRate{25, 1};   // constant output rate
    int width = 0;
    int height = 0;
    AVPixelFormat pixelFormat = AV_PIX_FMT_NONE;
    AVRational sampleAspectRatio{1, 1};
    AVColorRange colorRange = AVCOL_RANGE_UNSPECIFIED;
    std::int64_t bitRate = 0;      // 0: the encoder's default
    std::int64_t maxRate = 0;
    std::int64_t minRate = 0;
    int bufferSize = 0;
    int bitRateTolerance = 0;
    unsigned codecTag = 0;
    std::string language;          // ISO 639 code written on the stream; empty: none
    std::vector<ExtOption> options;
};

// The sound of an output; `present` is false when the output has none.
struct AudioPlan {
    bool present = false;
    const AVCodec* codec = nullptr;
    int sampleRate = 0;
    int channels = 0;
    AVSampleFormat sampleFormat = AV_SAMPLE_FMT_NONE;
    std::int64_t bitRate = 0;
    double volume = 1.0;           // gain applied while resampling
    std::vector<ExtOption> options;
};

// Everything a task needs to write its output, checked before it runs.
struct OutputPlan {
    std::string fileName;          // UTF-8
    const AVOutputFormat* format = nullptr;
    VideoPlan video;
    AudioPlan audio;
    std::vector<ExtOption> muxerOptions;
    std::int64_t start_us = 0;     // input position of the first output frame
    std::int64_t length_us = -1;   // µs converted; -1: to the end
    std::int64_t creationTime_us = 0; // 0: none written
};

// The largest picture, each side in pixels, the converter reads or writes, and
// the highest frame rate it writes: beyond them encoders run out of memory or
// time long before they fail.
inline constexpr int kMaxPictureSide = 8192;
inline constexpr int kMaxFrameRate = 1000;

// Turns the output options of a task over `input` into a plan. False with a
// reason the user can act on when an encoder, preset, size, rate, tag, filter
// text or extra option is refused. `inputSettings` are the task's own.
bool MakeOutputPlan(const InputFile& input, const InputSettings& inputSettings, const std::string& fileName,
                    const OutputSettings& options, OutputPlan& plan, std::string& error);

} // namespace media
