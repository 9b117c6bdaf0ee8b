#include "media/convert/ConversionTask.h"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <thread>

#include "media/convert/EncoderSetup.h"
#include "media/convert/OutputMuxer.h"
#include "media/convert/Pipeline.h"
#include "media/engine/InputFile.h"
#include "media/engine/PathRefusal.h"
#include "media/engine/StreamDecoder.h"

namespace media {

namespace {

constexpr auto kProgressInterval = std::chrono::milliseconds(200);

std::int64_t FileSizeOf(const std::string& path)
{
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    return ec ? 0 : static_cast<std::int64_t>(size);
}

// Opens both encoders and the container of a plan; `target` Memory is the
// trial run SetOutput makes.
struct OpenedOutput {
    OutputMuxer muxer;
    CodecContextPtr video;
    CodecContextPtr audio;

    bool Open(const OutputPlan& plan, OutputMuxer::Target target, std::string& error)
    {
        if (!muxer.Create(plan, error))
            return false;
        video = OpenVideoEncoder(plan.video, muxer.NeedsGlobalHeader(), error);
        if (!video)
            return false;
        if (plan.audio.present) {
            audio = OpenAudioEncoder(plan.audio, muxer.NeedsGlobalHeader(), error);
            if (!audio)
                return false;
        }
        return muxer.Begin(plan, video.get(), audio.get(), target, error);
    }
};

// The figures of a running task: what is written so far and how fast.
TaskProgress ProgressOf(const Pipeline& pipeline, std::chrono::steady_clock::time_point started,
                         std::int64_t total_us)
{
    TaskProgress info;
    info.FrameNumber = pipeline.framesWritten.load();
    info.CurrentSize = pipeline.bytesWritten.load();
    info.CurrentDuration = std::min(pipeline.convertedDuration_us.load(), total_us > 0 ? total_us : INT64_MAX);
    info.CurrentDuration = std::max<std::int64_t>(0, info.CurrentDuration);
    info.TotalDuration = total_us;
    info.Quality = pipeline.quality.load();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    info.FPS = seconds > 0 ? static_cast<int>(static_cast<double>(info.FrameNumber) / seconds) : 0;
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
    if (options.ExtOptions.find_first_not_of(" \t\r\n") != std::string::npos) {
        error = "Extra input options are not supported";
        return nullptr;
    }
    std::unique_ptr<ConversionTask> task(new ConversionTask());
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
    if (!trial.Open(plan, OutputMuxer::Target::Memory, error))
        return false;
    std::string ignored;
    trial.muxer.Finish(ignored);
    plan_ = std::move(plan);
    return true;
}

void ConversionTask::Cancel()
{
    cancel_.store(true);
    std::lock_guard lock(runMutex_);
    if (running_)
        running_->AbortInput();
}

TaskOutcome ConversionTask::Run(const std::function<void(const TaskProgress&)>& progress)
{
    if (!plan_)
        return TaskOutcome{false, "No output file is set for this task"};
    if (cancel_.load())
        return TaskOutcome{false, {}};
    return RunPipeline(progress);
}

TaskOutcome ConversionTask::RunPipeline(const std::function<void(const TaskProgress&)>& progress)
{
    const OutputPlan& plan = *plan_;
    std::string error;
    OpenedOutput output;
    if (!output.Open(plan, OutputMuxer::Target::File, error)) {
        std::string ignored;
        output.muxer.Finish(ignored);
        return TaskOutcome{false, error};
    }
    auto videoDecoder = StreamDecoder::Open(input_->VideoStream(), error);
    std::unique_ptr<StreamDecoder> audioDecoder;
    if (videoDecoder && plan.audio.present)
        audioDecoder = StreamDecoder::Open(input_->AudioStream(), error);
    if (!videoDecoder || (plan.audio.present && !audioDecoder)) {
        std::string ignored;
        output.muxer.Finish(ignored);
        return TaskOutcome{false, "Cannot convert \"" + input_->FileName() + "\": " + error};
    }

    Pipeline pipeline(*input_, plan, cancel_);
    pipeline.videoEncoder = output.video.get();
    pipeline.audioEncoder = output.audio.get();
    pipeline.muxer = &output.muxer;
    pipeline.encodersLeft.store(plan.audio.present ? 2 : 1);
    pipeline.sourceFrameRate = av_guess_frame_rate(input_->Context(), input_->VideoStream(), nullptr);
    {
        std::lock_guard lock(runMutex_);
        running_ = &pipeline;
        if (cancel_.load())
            pipeline.AbortInput();
    }

    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    std::vector<std::thread> threads;
    threads.emplace_back(ReadPackets, std::ref(pipeline));
    threads.emplace_back(DecodeVideo, std::ref(pipeline), std::ref(*videoDecoder));
    threads.emplace_back(FilterVideo, std::ref(pipeline));
    threads.emplace_back(EncodeVideo, std::ref(pipeline));
    if (audioDecoder)
        threads.emplace_back(ConvertAudio, std::ref(pipeline), std::ref(*audioDecoder));
    threads.emplace_back([&] {
        WriteOutput(pipeline);
        std::lock_guard lock(doneMutex);
        done = true;
        doneSignal.notify_all();
    });

    const auto started = std::chrono::steady_clock::now();
    const std::int64_t total_us =
        plan.length_us >= 0 ? plan.length_us : std::max<std::int64_t>(0, input_->Info().duration_us - plan.start_us);
    const auto report = [&] { progress(ProgressOf(pipeline, started, total_us)); };
    {
        std::unique_lock lock(doneMutex);
        while (!doneSignal.wait_for(lock, kProgressInterval, [&] { return done; })) {
            lock.unlock();
            report();
            lock.lock();
        }
    }
    // The muxer has everything; a stage still waiting is woken by the abort.
    pipeline.AbortInput();
    for (std::thread& thread : threads)
        thread.join();
    {
        std::lock_guard lock(runMutex_);
        running_ = nullptr;
    }
    std::string finishError;
    const bool closed = output.muxer.Finish(finishError);
    pipeline.bytesWritten.store(std::max<std::int64_t>(pipeline.bytesWritten.load(), FileSizeOf(plan.fileName)));
    report();

    TaskOutcome outcome;
    outcome.failure = pipeline.Failure();
    if (outcome.failure.empty() && !closed)
        outcome.failure = finishError;
    outcome.finished = outcome.failure.empty() && !cancel_.load();
    return outcome;
}

} // namespace media
