/*
 * Runs one conversion as a chain of stage threads joined by bounded queues. Open readies the
 * decoders, a temporary file and the encoders and muxer. Run starts the stages, waits for the
 * muxer while reporting progress, then shuts everything down in a fixed order. A stage's end
 * closes the queue it fills and aborts the one it reads. The mux queue closes only once every
 * encoder has finished. The first failure is kept under a mutex and stops the run.
 */
#include "media/convert/Pipeline.h"

#include <system_error>

#include "media/engine/InputFile.h"
#include "media/engine/StreamDecoder.h"

namespace media {

Pipeline::Pipeline(InputFile& input, const OutputPlan& plan, const std::atomic<bool>& cancel)
    : input_(input), plan_(plan), cancel_(cancel)
{
}

Pipeline::~Pipeline()
{
    // Aborting before joining wakes stages blocked on a queue, so the joins cannot hang on them.
    AbortAll();
    JoinAll();
}

bool Pipeline::Open(std::string& error)
{
    // The video decoder opens first; the sound one is tried only if it succeeded, so `error` holds
    // the reason of whichever failed.
    videoDecoder_ = StreamDecoder::Open(input_.VideoStream(), error);
    if (videoDecoder_ && plan_.audio.present)
        audioDecoder_ = StreamDecoder::Open(input_.AudioStream(), error);
    if (!videoDecoder_ || (plan_.audio.present && !audioDecoder_)) {
        error = "Cannot convert \"" + input_.FileName() + "\": " + error;
        return false;
    }
    if (!file_.Create(plan_.fileName, error))
        return false;
    output_ = std::make_unique<OpenedOutput>();
    // The partly opened output is closed before the temporary file is removed.
    if (!output_->Open(plan_, OutputMuxer::Target::File, file_.WritePath(), &cancel_, error)) {
        CloseOutput();
        file_.Discard();
        return false;
    }
    // With sound two encoders must call EncoderDone: video done leaves 1, sound done leaves 0 and
    // closes the mux queue.
    encodersLeft_.store(plan_.audio.present ? 2 : 1);
    sourceFrameRate_ = av_guess_frame_rate(input_.Context(), input_.VideoStream(), nullptr);
    return true;
}

void Pipeline::Run(const std::function<void()>& report, std::chrono::milliseconds interval)
{
    // A cancel before the start still launches the stages, but against aborted queues, so the
    // encoders only flush and the muxer ends normally.
    if (cancel_.load())
        Stop();
    // When a launch fails, Fail has already stopped the run; the shutdown below still joins the
    // threads that did start.
    if (StartStages())
        WaitForTheMuxer(report, interval);
    // The shutdown, in this order and only here.
    AbortAll();
    JoinAll();
    CloseOutput();
    PutOutputInPlace();
}

bool Pipeline::StartStages()
{
    // Each stage's end closes the queue it fills (its consumer sees the end
    // of the stream) and aborts the one it reads (its producer need not wait
    // for it any more).
    const bool started =
        Launch("reader",
               [this] {
                   ReadPackets(*this);
                   videoPackets_.Close();
                   audioPackets_.Close();
               }) &&
        Launch("video decoder",
               [this] {
                   DecodeVideo(*this, *videoDecoder_);
                   videoPackets_.Abort();
                   decodedFrames_.Close();
               }) &&
        Launch("video filter",
               [this] {
                   FilterVideo(*this);
                   decodedFrames_.Abort();
                   videoFrames_.Close();
               }) &&
        Launch("video encoder",
               [this] {
                   EncodeVideo(*this);
                   videoFrames_.Abort();
                   EncoderDone();
               }) &&
        (!audioDecoder_ || Launch("sound converter", [this] {
             ConvertAudio(*this, *audioDecoder_);
             audioPackets_.Abort();
             EncoderDone();
         }));
    if (!started)
        return false;
    {
        // Set before the muxer starts, so WaitForTheMuxer cannot see a false flag and return
        // before the muxer has run.
        std::lock_guard lock(muxerMutex_);
        muxerRunning_ = true;
    }
    const bool muxerStarted = Launch("muxer", [this] {
        WriteOutput(*this);
        muxPackets_.Abort();
        std::lock_guard lock(muxerMutex_);
        muxerRunning_ = false;
        muxerDone_.notify_all();
    });
    // Resets the flag so it never claims a muxer that was never started.
    if (!muxerStarted) {
        std::lock_guard lock(muxerMutex_);
        muxerRunning_ = false;
    }
    return muxerStarted;
}

std::thread StartStageThread(std::function<void()> stage) { return std::thread(std::move(stage)); }

std::atomic<StageThreadStarter> stageThreadStarter{&StartStageThread};

bool Pipeline::Launch(const char* what, std::function<void()> stage)
{
    try {
        // The starter is read on every launch, so a test may swap it between runs.
        threads_.push_back(stageThreadStarter.load()(std::move(stage)));
        return true;
    } catch (const std::system_error& failure) {
        Fail(std::string("Cannot start the ") + what + " thread of the conversion: " + failure.what());
        return false;
    }
}

void Pipeline::WaitForTheMuxer(const std::function<void()>& report, std::chrono::milliseconds interval)
{
    std::unique_lock lock(muxerMutex_);
    // `wait_for` returns true once the muxer has cleared the flag. On each timeout the lock is
    // released for `report`, so a slow report never delays the muxer's final notify.
    while (!muxerDone_.wait_for(lock, interval, [this] { return !muxerRunning_; })) {
        lock.unlock();
        report();
        lock.lock();
    }
}

void Pipeline::AbortAll()
{
    videoPackets_.Abort();
    audioPackets_.Abort();
    decodedFrames_.Abort();
    videoFrames_.Abort();
    muxPackets_.Abort();
}

void Pipeline::JoinAll()
{
    for (std::thread& thread : threads_)
        if (thread.joinable())
            thread.join();
    threads_.clear();
}

void Pipeline::CloseOutput()
{
    if (!output_)
        return;
    std::string error;
    // The trailer is written here; if that fails, the failure is recorded and the output is still
    // released.
    if (!output_->muxer.Finish(error))
        Fail(error);
    output_.reset();
}

void Pipeline::PutOutputInPlace()
{
    // A cancelled run with no pictures is not a failure, but its file is still discarded below.
    if (!Failed() && figures_.framesWritten.load() == 0 && !cancel_.load())
        Fail("No picture was converted: the input gives none for the part and filters chosen");
    if (Failed() || figures_.framesWritten.load() == 0) {
        file_.Discard();
        return;
    }
    std::string error;
    if (!file_.Commit(error))
        Fail(error);
}

void Pipeline::Stop()
{
    videoPackets_.Abort();
    audioPackets_.Abort();
    decodedFrames_.Abort();
    videoFrames_.Abort();
}

void Pipeline::Fail(const std::string& reason)
{
    {
        std::lock_guard lock(failureMutex_);
        // Later reasons are dropped, but each call still stops the run.
        if (failure_.empty())
            failure_ = reason;
    }
    Stop();
}

std::string Pipeline::Failure() const
{
    std::lock_guard lock(failureMutex_);
    return failure_;
}

bool Pipeline::Failed() const
{
    std::lock_guard lock(failureMutex_);
    return !failure_.empty();
}

void Pipeline::EncoderDone()
{
    // `fetch_sub` returns the earlier value, so 1 means this was the last encoder.
    if (encodersLeft_.fetch_sub(1) == 1)
        muxPackets_.Close();
}

} // namespace media
