#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "media/convert/BoundedQueue.h"
#include "media/convert/OpenedOutput.h"
#include "media/convert/OutputPlan.h"
#include "media/convert/TemporaryOutput.h"

namespace media {

class InputFile;
class StreamDecoder;

// An encoded packet on its way to the muxer.
struct MuxItem {
    PacketPtr packet;
    bool audio = false;
    AVRational timeBase{1, 1};
};

// Figures of the output so far, written by the mux stage and read by the
// progress reports.
struct OutputFigures {
    std::atomic<std::int64_t> framesWritten{0};
    std::atomic<std::int64_t> bytesWritten{0};
    std::atomic<std::int64_t> convertedDuration_us{0};
    std::atomic<float> quality{0};
};

// One run of a task: its decoders, its encoders and output file, the
// threads of its stages, the queues between them and the first failure.
// Stage order:
// ReadPackets → DecodeVideo → FilterVideo → EncodeVideo ┐
//            └→ ConvertAudio (decode, resample, encode) ┴→ WriteOutput
// A stage only returns when it is done; what its end means for the queues
// around it, and the shutdown of the whole run, are decided here.
class Pipeline {
public:
    Pipeline(InputFile& input, const OutputPlan& plan, const std::atomic<bool>& cancel);
    // Ends a run that is still going (see Run).
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    // Opens the decoders, the encoders and the output, in a temporary file
    // beside it. False with a reason.
    bool Open(std::string& error);
    // Runs the stages until the output has everything (the end, a stop or a
    // failure), calling `report` every `interval` meanwhile, then shuts the
    // run down in one order: every queue aborted (waking every stage),
    // every thread joined, the trailer written and the file closed, and the
    // file put in the output's place, or removed when the run failed or wrote
    // no picture.
    void Run(const std::function<void()>& report, std::chrono::milliseconds interval);

    // Ends the run early as a Stop does: everything between the input and
    // the encoders is dropped, the encoders flush what they hold and the muxer
    // writes it. Any thread.
    void Stop();
    // Records the first failure and stops the run.
    void Fail(const std::string& reason);
    std::string Failure() const;
    bool Failed() const;
    bool Cancelled() const { return cancel_.load(); }

    // What the stages work with.
    InputFile& Input() const { return input_; }
    const OutputPlan& Plan() const { return plan_; }
    const std::atomic<bool>& CancelFlag() const { return cancel_; }
    AVRational SourceFrameRate() const { return sourceFrameRate_; }
    AVCodecContext* VideoEncoder() const { return output_->video.get(); }
    AVCodecContext* AudioEncoder() const { return output_->audio.get(); }
    OutputMuxer& Muxer() const { return output_->muxer; }
    BoundedQueue<PacketPtr>& VideoPackets() { return videoPackets_; }
    BoundedQueue<PacketPtr>& AudioPackets() { return audioPackets_; }
    BoundedQueue<FramePtr>& DecodedFrames() { return decodedFrames_; }
    BoundedQueue<FramePtr>& VideoFrames() { return videoFrames_; }
    BoundedQueue<MuxItem>& MuxPackets() { return muxPackets_; }
    OutputFigures& Figures() { return figures_; }
    const OutputFigures& Figures() const { return figures_; }

private:
    // Starts a stage on a thread of its own; false (and the run failed) when
    // the system gives no thread.
    bool Launch(const char* what, std::function<void()> stage);
    bool StartStages();
    void WaitForTheMuxer(const std::function<void()>& report, std::chrono::milliseconds interval);
    void AbortAll();
    void JoinAll();
    void CloseOutput();
    void PutOutputInPlace();
    void EncoderDone();

    InputFile& input_;
    const OutputPlan& plan_;
    const std::atomic<bool>& cancel_;
    // Read from the input before the stages start: the reader may update the
    // stream's fields while it reads.
    AVRational sourceFrameRate_{0, 1};
    std::unique_ptr<StreamDecoder> videoDecoder_;
    std::unique_ptr<StreamDecoder> audioDecoder_;
    TemporaryOutput file_;
    std::unique_ptr<OpenedOutput> output_;

    BoundedQueue<PacketPtr> videoPackets_{96};
    BoundedQueue<PacketPtr> audioPackets_{256};
    BoundedQueue<FramePtr> decodedFrames_{6};
    BoundedQueue<FramePtr> videoFrames_{6};
    BoundedQueue<MuxItem> muxPackets_{256};
    std::atomic<int> encodersLeft_{1};
    OutputFigures figures_;

    std::vector<std::thread> threads_;
    std::mutex muxerMutex_;
    std::condition_variable muxerDone_;
    bool muxerRunning_ = false; // guarded by muxerMutex_

    mutable std::mutex failureMutex_;
    std::string failure_;
};

// Makes the frames the sound stage fills for its encoder. Tests replace it
// to see how a task ends when memory runs out.
using FrameAllocator = FramePtr (*)();
extern std::atomic<FrameAllocator> soundFrameAllocator;

// Starts the thread of a stage. Tests replace it to see how a task ends when
// a thread cannot be started (std::thread throws std::system_error then).
using StageThreadStarter = std::thread (*)(std::function<void()> stage);
std::thread StartStageThread(std::function<void()> stage);
extern std::atomic<StageThreadStarter> stageThreadStarter;

// The stages, each run on a thread of its own. Each returns when it has
// handed on all it has, when its next stage is gone, or when the run stops.
void ReadPackets(Pipeline& pipeline);
void DecodeVideo(Pipeline& pipeline, StreamDecoder& decoder);
void FilterVideo(Pipeline& pipeline);
void EncodeVideo(Pipeline& pipeline);
void ConvertAudio(Pipeline& pipeline, StreamDecoder& decoder);
void WriteOutput(Pipeline& pipeline);

// Sends one frame (nullptr: flush) to an encoder and hands every packet it
// gives to the muxer. False when the encoder failed or the muxer is gone.
bool EncodeFrame(Pipeline& pipeline, AVCodecContext* encoder, const AVFrame* frame, bool audio);

} // namespace media
