#pragma once

// The records the conversion engine takes and gives, in plain C++ types.
// Field names follow the encoder facade's records, which the module
// translates into these; texts are UTF-8.

#include <cstdint>
#include <limits>
#include <string>

namespace media {

// The time that means "not set", in microseconds.
inline constexpr std::int64_t kUnsetTime_us = std::numeric_limits<std::int64_t>::min();

// What a conversion task reads from. Numbers −1 and kUnsetTime_us mean "not set".
struct InputSettings {
    std::string ForceFormat;                  // demuxer name; empty: guessed from the file
    std::int64_t TimeStart = kUnsetTime_us;   // µs into the input where the output begins
    std::string ExtOptions;                   // demuxer options; none are taken
    // The picture as stored, not turned and stretched to the way a player
    // shows it.
    bool KeepCodedPicture = false;
};

// What a conversion task writes. Numbers −1, empty texts and kUnsetTime_us
// mean "as the source, or the encoder's nearest supported value".
struct OutputSettings {
    std::string AudioCodec;
    std::string AudioPreset;
    bool DisableAudio = false;
    int AudioVolume = -1;          // 256 = unchanged
    int AudioChannels = -1;
    int AudioSampleRate = -1;      // Hz
    int AudioBitrate = -1;         // bit/s
    std::string VideoCodec;
    std::string VideoPreset;
    bool DisableVideo = false;
    std::string FrameRate;         // frames per second, as text
    std::string FrameSize;         // "WxH"
    std::string FrameAspectRatio;
    int VideoBitrate = -1;         // bit/s
    int VideoMaxRate = -1;
    int VideoMinRate = -1;
    int VideoBitRateTolerance = -1;
    int VideoBufSize = -1;
    std::string VideoFilters;      // filter chain text
    std::string VideoLanguage;
    std::string VideoTag;          // four-character codec tag
    std::int64_t TimeStart = kUnsetTime_us;
    std::int64_t TimeLength = kUnsetTime_us;
    std::string ExtOptions;        // "name=value" lines joined by "<CRLF>"
    std::int64_t CreationTime_us = kUnsetTime_us; // µs since 1970; unset or 0: none written
};

// A task's progress.
struct TaskProgress {
    int TaskIndex = -1;
    std::int64_t FrameNumber = 0;     // video frames written
    int FPS = 0;                      // frames written per second of wall time
    float Quality = 0;                // the video encoder's last quantiser, 0 when unknown
    double BitRate = 0;               // kbit/s of the output so far
    std::int64_t CurrentSize = 0;     // bytes written
    std::int64_t CurrentDuration = 0; // µs of input converted since the task's start time
    std::int64_t TotalDuration = 0;   // µs the task converts when it runs to its end
};

// The end of a task.
struct TaskEnd {
    int TaskIndex = -1;
    bool Finished = false;  // ran to its end (not stopped, no failure)
    bool Exception = false; // failed; ExceptionMsg says why
    std::string ExceptionMsg;
};

} // namespace media
