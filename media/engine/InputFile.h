#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "media/filters/FfmpegHandles.h"
#include "media/engine/MediaInfo.h"

namespace media {

// An opened media file: its container, the first video stream, the sound
// stream that belongs to it, and what they tell (MediaInfo). Times handed in
// and out are microseconds counted from the first video frame ("origin").
// Shared by the player and the conversion encoder.
class InputFile {
public:
    // Opens `path` (UTF-8). `abort`, when it becomes true, cancels a blocking
    // read. On failure returns nullptr with a one-line reason in `error`.
    static std::unique_ptr<InputFile> Open(const std::string& path, const std::atomic<bool>* abort,
                                           std::string& error);

    AVFormatContext* Context() const { return context_.get(); }
    AVStream* VideoStream() const;
    AVStream* AudioStream() const;  // nullptr when the file has no sound
    const MediaInfo& Info() const { return info_; }

    // Stream time stamp -> microseconds from the origin; AV_NOPTS_VALUE stays.
    std::int64_t ToPosition_us(std::int64_t ts, AVRational timeBase) const;
    // Microseconds from the origin -> time stamp of `timeBase`.
    std::int64_t FromPosition_us(std::int64_t position_us, AVRational timeBase) const;

    // Moves reading to the key frame at or before `position_us` (the start
    // for earlier times). Returns FFmpeg's error code, 0 on success.
    int SeekToKeyFrameBefore(std::int64_t position_us);

    // Reads the next packet (FFmpeg's return code).
    int ReadPacket(AVPacket* packet);

    // Stops reading the sound stream (no device to play it); Info() still
    // tells that the file has sound.
    void ForgetAudio();

private:
    InputFile() = default;
    bool SelectStreams(std::string& error);
    void ReadInfo();

    FormatContextPtr context_;
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    std::int64_t origin_us_ = 0;
    MediaInfo info_;
};

} // namespace media
