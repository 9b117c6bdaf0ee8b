#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

#include "media/convert/BoundedQueue.h"
#include "media/convert/OutputPlan.h"

namespace media {

class InputFile;
class OutputMuxer;
class StreamDecoder;

// An encoded packet on its way to the muxer.
struct MuxItem {
    PacketPtr packet;
    bool audio = false;
    AVRational timeBase{1, 1};
};

// What the threads of one running task share: the input, the plan, the
// queues between the stages, the cancel flag and the first failure, and the
// figures of the output so far. Stage order:
// ReadPackets → DecodeVideo → FilterVideo → EncodeVideo ┐
//            └→ ConvertAudio (decode, resample, encode) ┴→ WriteOutput
struct Pipeline {
    Pipeline(InputFile& inputFile, const OutputPlan& outputPlan, const std::atomic<bool>& cancelFlag)
        : input(inputFile), plan(outputPlan), cancel(cancelFlag)
    {
    }

    // Records the first failure and stops the task as a Stop does.
    void Fail(const std::string& reason);
    std::string Failure() const;
    bool Failed() const;
    // Drops everything between the input and the encoders and wakes every
    // stage waiting there; the encoders then flush what they hold and the
    // muxer writes it and the trailer.
    void AbortInput();
    // Called by an encoder stage when it has handed over its last packet.
    void EncoderDone();

    InputFile& input;
    const OutputPlan& plan;
    const std::atomic<bool>& cancel;
    // Read from the input before the stages start: the reader may update the
    // stream's fields while it reads.
    AVRational sourceFrameRate{0, 1};
    AVCodecContext* videoEncoder = nullptr;
    AVCodecContext* audioEncoder = nullptr;
    OutputMuxer* muxer = nullptr;

    BoundedQueue<PacketPtr> videoPackets{96};
    BoundedQueue<PacketPtr> audioPackets{256};
    BoundedQueue<FramePtr> decodedFrames{6};
    BoundedQueue<FramePtr> videoFrames{6};
    BoundedQueue<MuxItem> muxPackets{256};
    std::atomic<int> encodersLeft{1};

    // Figures of the output, written by the muxer stage.
    std::atomic<std::int64_t> framesWritten{0};
    std::atomic<std::int64_t> bytesWritten{0};
    std::atomic<std::int64_t> convertedDuration_us{0};
    std::atomic<float> quality{0};

private:
    mutable std::mutex failureMutex_;
    std::string failure_;
};

// The stages, each run on a thread of its own.
void ReadPackets(Pipeline& pipeline);
void DecodeVideo(Pipeline& pipeline, StreamDecoder& decoder);
void FilterVideo(Pipeline& pipeline);
void EncodeVideo(Pipeline& pipeline);
void ConvertAudio(Pipeline& pipeline, StreamDecoder& decoder);
void WriteOutput(Pipeline& pipeline);

} // namespace media

namespace media {

// Sends one frame (nullptr: flush) to an encoder and hands every packet it
// gives to the muxer. False when the encoder failed or the muxer is gone.
bool EncodeFrame(Pipeline& pipeline, AVCodecContext* encoder, const AVFrame* frame, bool audio);

} // namespace media
