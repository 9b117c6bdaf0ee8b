#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "media/filters/FfmpegHandles.h"
#include "media/engine/MediaInfo.h"
#include "media/engine/TimestampContinuity.h"

namespace media {

// An opened media file: its container, the first video stream, the sound
// stream that belongs to it, and what they tell (MediaInfo). Times handed in
// and out are microseconds counted from the first video frame ("origin").
// Shared by the player and the conversion encoder.
class InputFile {
public:
    // Opens `path` (UTF-8). `abort`, when it becomes true, cancels a blocking
    // read. On failure returns nullptr with a one-line reason in `error`.
    // What is not a regular file or a block device is refused before any
    // open, so the call never waits on a named pipe.
    static std::unique_ptr<InputFile> Open(const std::string& path, const std::atomic<bool>* abort,
                                           std::string& error);

    AVFormatContext* Context() const { return context_.get(); }
    AVStream* VideoStream() const;
    AVStream* AudioStream() const;  // nullptr when the file has no sound
    const MediaInfo& Info() const { return info_; }
    // The file's name without its folder, for messages.
    const std::string& FileName() const { return name_; }

    // Stream time stamp -> microseconds from the origin; AV_NOPTS_VALUE stays.
    std::int64_t ToPosition_us(std::int64_t ts, AVRational timeBase) const;
    // Microseconds from the origin -> time stamp of `timeBase`.
    std::int64_t FromPosition_us(std::int64_t position_us, AVRational timeBase) const;

    // Moves reading to the key frame at or before `position_us` (the start
    // for earlier times). Returns FFmpeg's error code, 0 on success.
    int SeekToKeyFrameBefore(std::int64_t position_us);
    // Moves reading to the start of the file, by time or else by byte.
    int SeekToStart();

    // Reads the next packet (FFmpeg's return code). Time stamps that start
    // again or jump in the middle of the file (joined transport streams) are
    // made continuous, for the player and the converter alike.
    int ReadPacket(AVPacket* packet);

    // Stops reading the sound stream (no device to play it); Info() still
    // tells that the file has sound.
    void ForgetAudio();

private:
    InputFile() = default;
    bool SelectStreams(std::string& error);
    void ReadInfo();
    std::int64_t VideoDuration_us();
    std::optional<std::int64_t> MeasureVideoEnd_us();
    std::optional<std::int64_t> MeasureContinuousEnd_us();

    FormatContextPtr context_;
    std::unique_ptr<TimestampContinuity> continuity_;
    int videoIndex_ = -1;
    int audioIndex_ = -1;
    std::int64_t origin_us_ = 0;
    MediaInfo info_;
    std::string name_;
};

} // namespace media
