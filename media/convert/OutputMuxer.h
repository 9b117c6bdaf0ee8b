#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "media/convert/OutputPlan.h"

namespace media {

// The output container: its streams, header, packets and trailer. Writes to
// the plan's file, or into memory for a trial run of the settings.
class OutputMuxer {
public:
    enum class Target { File, Memory };

    OutputMuxer() = default;
    ~OutputMuxer();
    OutputMuxer(const OutputMuxer&) = delete;
    OutputMuxer& operator=(const OutputMuxer&) = delete;

    // Creates the container (not the file yet); `NeedsGlobalHeader` is known
    // from here on.
    bool Create(const OutputPlan& plan, std::string& error);
    bool NeedsGlobalHeader() const;
    // Adds the streams of the opened encoders (audio may be nullptr), opens
    // the file and writes the header. A file target is written at
    // `writePath` (the temporary file beside the result, renamed when
    // whole), never at the plan's own name; `cancel`, when it becomes true,
    // interrupts an open or a write that blocks.
    bool Begin(const OutputPlan& plan, const AVCodecContext* video, const AVCodecContext* audio, Target target,
               std::string& error, const std::string& writePath, const std::atomic<bool>* cancel);
    // Writes a packet of the encoder's time base; `audio` picks the stream.
    bool Write(AVPacket* packet, bool audio, AVRational encoderTimeBase, std::string& error);
    // Writes the trailer (once the header is out) and closes the file.
    bool Finish(std::string& error);

    std::int64_t BytesWritten() const;
    AVRational StreamTimeBase(bool audio) const;

private:
    // Interrupts opening the file once the task is cancelled.
    struct OpenInterrupt {
        const std::atomic<bool>* cancel = nullptr;
        std::atomic<bool> opening{false};
        static int Callback(void* opaque)
        {
            const auto* self = static_cast<const OpenInterrupt*>(opaque);
            return self->opening.load() && self->cancel && self->cancel->load() ? 1 : 0;
        }
    };

    void Close();

    AVFormatContext* context_ = nullptr;
    AVStream* video_ = nullptr;
    AVStream* audio_ = nullptr;
    Target target_ = Target::File;
    std::string fileName_;
    bool headerWritten_ = false;
    OpenInterrupt openInterrupt_;
};

} // namespace media
