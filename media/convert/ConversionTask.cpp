/*
 * Opens a conversion task's input, checks and keeps its output plan, and runs one Pipeline over
 * them while reporting progress. SetOutput opens the whole output into memory before it keeps the
 * plan. The atomic cancel_ is shared with the input file and the pipeline. Cancel sets it, then
 * stops the pipeline that RunPipeline publishes in running_, under runMutex_, for the span of its
 * run.
 */
#include "media/convert/ConversionTask.h"

#include <chrono>
#include <filesystem>

#include "media/convert/OpenedOutput.h"
#include "media/convert/Pipeline.h"
#include "media/engine/InputFile.h"
#include "media/engine/PathRefusal.h"

namespace media {

namespace {

// The interval pipeline.Run waits between calls to the progress report.
constexpr auto kProgressInterval = std::chrono::milliseconds(200);

std::int64_t FileSizeOf(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    // A missing or unreadable file counts as 0 bytes, so the later max keeps the pipeline's own
    // count.
    return ec ? 0 : static_cast<std::int64_t>(size);
}

// The figures of a running task: what is written so far and how fast.
TaskProgress ProgressOf(const Pipeline& pipeline, std::chrono::steady_clock::time_point started,
                         std::int64_t total_us)
{
    TaskProgress info;
    const OutputFigures& figures = pipeline.Figures();
    info.FrameNumber = figures.framesWritten.load();
    info.CurrentSize = figures.bytesWritten.load();
    // Capped at the total when that is known; a total of 0 means no cap. For example, 10.02 s
    // converted of a 10 s total shows 10 s. A negative figure is then raised to 0.
    info.CurrentDuration = std::min(figures.convertedDuration_us.load(), total_us > 0 ? total_us : INT64_MAX);
    info.CurrentDuration = std::max<std::int64_t>(0, info.CurrentDuration);
    info.TotalDuration = total_us;
    info.Quality = figures.quality.load();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // Example: 300 frames in 12.5 s of wall time gives 24.
    info.FPS = seconds > 0 ? static_cast<int>(static_cast<double>(info.FrameNumber) / seconds) : 0;
    // kbit/s, e.g. 1,000,000 bytes over 8,000,000 µs is 8,000,000 bits in 8 s, so 1000. With no
    // duration the rate stays 0.
    if (info.CurrentDuration > 0)
        info.BitRate = static_cast<double>(info.CurrentSize) * 8.0 / (static_cast<double>(info.CurrentDuration) / 1e6) /
                       1000.0;
    return info;
}

} // namespace

ConversionTask::~ConversionTask() = default;

std::unique_ptr<ConversionTask> ConversionTask::Open(const std::string& fileName, const InputSettings& options,
                                                     std::string& error)
{
    if (!options.ForceFormat.empty()) {
        error = "Forcing the input format is not supported";
        return nullptr;
    }
    // Options made only of spaces, tabs or line breaks are accepted as none.
    if (options.ExtOptions.find_first_not_of(" \t\r\n") != std::string::npos) {
        error = "Extra input options are not supported";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<ConversionTask> task(new ConversionTask());
    // The input gets the task's cancel flag.
    task->input_ = InputFile::Open(fileName, &task->cancel_, error);
    if (!task->input_)
        return nullptr;
    task->inputPath_ = fileName;
    task->inputSettings_ = options;
    return task;
}

bool ConversionTask::SetOutput(const std::string& fileName, const OutputSettings& options, std::string& error)
{
    if (const auto refusal = OutputPathRefusal(fileName, inputPath_)) {
        error = *refusal;
        return false;
    }
    OutputPlan plan;
    if (!MakeOutputPlan(*input_, inputSettings_, fileName, options, plan, error))
        return false;
    OpenedOutput trial;
    // A trial open into memory proves the encoders and container header. The Finish result is
    // ignored, and plan_ changes only after success, so a failed call keeps the previous plan.
    if (!trial.Open(plan, OutputMuxer::Target::Memory, {}, nullptr, error))
        return false;
    std::string ignored;
    trial.muxer.Finish(ignored);
    plan_ = std::move(plan);
    return true;
}

void ConversionTask::Cancel()
{
    // Set before taking the lock, so a run that has not yet published its pipeline still shares
    // the stop through the flag.
    cancel_.store(true);
    std::lock_guard lock(runMutex_);
    if (running_)
        running_->Stop();
}

TaskOutcome ConversionTask::Run(const std::function<void(const TaskProgress&)>& progress)
{
    if (!plan_)
        return TaskOutcome{false, "No output file is set for this task"};
    // Cancelled before starting: not finished, and not a failure.
    if (cancel_.load())
        return TaskOutcome{false, {}};
    return RunPipeline(progress);
}

TaskOutcome ConversionTask::RunPipeline(const std::function<void(const TaskProgress&)>& progress)
{
    const OutputPlan& plan = *plan_;
    Pipeline pipeline(*input_, plan, cancel_);
    std::string error;
    if (!pipeline.Open(error)) {
        // A Stop while the output was being opened is still a stop.
        if (cancel_.load())
            return TaskOutcome{false, {}};
        return TaskOutcome{false, error};
    }
    {
        std::lock_guard lock(runMutex_);
        running_ = &pipeline;
    }
    const auto started = std::chrono::steady_clock::now();
    // Example: a 60 s input converted from 15 s with no length set gives 45 s; a start past the
    // end gives 0.
    const std::int64_t total_us =
        plan.length_us >= 0 ? plan.length_us : std::max<std::int64_t>(0, input_->Info().duration_us - plan.start_us);
    const auto report = [&] { progress(ProgressOf(pipeline, started, total_us)); };
    pipeline.Run(report, kProgressInterval);
    {
        std::lock_guard lock(runMutex_);
        // Unpublished before the pipeline is destroyed, so Cancel never reaches a dead object.
        running_ = nullptr;
    }
    // After a run without failure, the byte count is raised to the closed file's size when that is
    // larger.
    if (!pipeline.Failed())
        pipeline.Figures().bytesWritten.store(
            std::max<std::int64_t>(pipeline.Figures().bytesWritten.load(), FileSizeOf(plan.fileName)));
    report();

    TaskOutcome outcome;
    outcome.failure = pipeline.Failure();
    // Finished only when nothing failed and no cancel came.
    outcome.finished = outcome.failure.empty() && !cancel_.load();
    return outcome;
}

} // namespace media
