#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "media/convert/OutputPlan.h"
#include "media/convert/ConvertRecords.h"

namespace media {

class InputFile;
class Pipeline;

// How a task ended.
struct TaskOutcome {
    bool finished = false;  // ran to its end
    std::string failure;    // empty unless it failed
};

// One conversion: an opened input, the output it goes to, and the run that
// turns one into the other on a pipeline of threads.
class ConversionTask {
public:
    ~ConversionTask();

    // Opens the input. nullptr with a reason when the file cannot be read or
    // has no video.
    static std::unique_ptr<ConversionTask> Open(const std::string& fileName, const InputSettings& options,
                                                std::string& error);

    // Checks the output path (not the input, not a pipe, folder or device)
    // and the settings fully (encoders opened, container header written into
    // memory) and keeps them. False with a reason.
    bool SetOutput(const std::string& fileName, const OutputSettings& options, std::string& error);

    // Converts; returns when the output is closed. `progress` is called from
    // this thread at least every 250 ms and once at the end.
    TaskOutcome Run(const std::function<void(const TaskProgress&)>& progress);

    // Ends a Run early; the output is still closed properly. Any thread.
    void Cancel();
    // Makes a cancelled task runnable again (before its next Run).
    void Rearm() { cancel_.store(false); }

private:
    ConversionTask() = default;
    TaskOutcome RunPipeline(const std::function<void(const TaskProgress&)>& progress);

    std::atomic<bool> cancel_{false};
    std::unique_ptr<InputFile> input_;
    std::string inputPath_;
    InputSettings inputSettings_;
    std::optional<OutputPlan> plan_;
    std::mutex runMutex_;
    Pipeline* running_ = nullptr; // guarded by runMutex_
};

} // namespace media
