#pragma once

#include <atomic>
#include <string>

#include "media/convert/OutputMuxer.h"
#include "media/convert/OutputPlan.h"

namespace media {

// The encoders and the container of a plan, opened together: the trial run
// of the settings writes into memory, a task into its file.
struct OpenedOutput {
    OutputMuxer muxer;
    CodecContextPtr video;
    CodecContextPtr audio;

    // `writePath` is where a file target goes (the temporary file beside the
    // result); `cancel`, when it becomes true, interrupts a blocking open or
    // write.
    bool Open(const OutputPlan& plan, OutputMuxer::Target target, const std::string& writePath,
              const std::atomic<bool>* cancel, std::string& error);
};

} // namespace media
