// The sound stage: decodes the sound, cuts it to the converted part to the
// sample, converts it with the engine's resampler to the encoder's rate,
// layout and sample format (whatever the input changes to on the way), and
// encodes it in frames of the encoder's size.
#include "media/convert/Pipeline.h"
#include "media/convert/StageDecodeLoop.h"

#include "media/engine/AudioResampler.h"
#include "media/engine/InputFile.h"
#include "media/engine/ThreadName.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
}

namespace media {

std::atomic<FrameAllocator> soundFrameAllocator{&MakeFrame};

namespace {

FramePtr AllocateSoundFrame() { return soundFrameAllocator.load()(); }

constexpr int kChunkWithoutFrameSize = 1024;

struct FifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

class SoundStage {
public:
    SoundStage(Pipeline& pipeline, AVCodecContext* encoder)
        : pipeline_(pipeline), encoder_(encoder),
          frameSize_(encoder->frame_size > 0 ? encoder->frame_size : kChunkWithoutFrameSize),
          maxSamples_(pipeline.Plan().length_us >= 0
                          ? av_rescale(pipeline.Plan().length_us, encoder->sample_rate, 1000000)
                          : INT64_MAX),
          resampler_(encoder->sample_rate, encoder->sample_fmt, encoder->ch_layout, pipeline.Plan().audio.volume)
    {
    }

    // False when the stage should stop.
    bool Take(const AVFrame& frame)
    {
        if (frame.sample_rate <= 0 || frame.nb_samples <= 0)
            return true;
        const AVStream* stream = pipeline_.Input().AudioStream();
        const std::int64_t stamp = frame.best_effort_timestamp;
        // Position of the frame's first sample, in samples of the input rate
        // counted from the start.
        std::int64_t first = nextInput_;
        if (stamp != AV_NOPTS_VALUE) {
            const std::int64_t at_us = pipeline_.Input().ToPosition_us(stamp, stream->time_base) - pipeline_.Plan().start_us;
            first = av_rescale(at_us, frame.sample_rate, 1000000);
        }
        nextInput_ = first + frame.nb_samples;
        const int skip = static_cast<int>(std::clamp<std::int64_t>(-first, 0, frame.nb_samples));
        if (skip == frame.nb_samples)
            return true;
        if (!fifo_ && !MakeFifo())
            return false;
        // Sound that begins after the start is preceded by silence, so it
        // stays in step with the pictures.
        if (!started_) {
            started_ = true;
            if (first > 0 && !AddSilence(av_rescale(first, encoder_->sample_rate, frame.sample_rate)))
                return false;
        }
        FramePtr converted;
        std::string error;
        if (!resampler_.Convert(frame, skip, converted, error)) {
            pipeline_.Fail(error);
            return false;
        }
        return Keep(*converted) && EncodeFull();
    }

    bool Finish()
    {
        if (fifo_) {
            FramePtr rest;
            std::string error;
            if (!resampler_.Flush(rest, error)) {
                pipeline_.Fail(error);
                return false;
            }
            if (!Keep(*rest))
                return false;
        }
        return EncodeFull() && EncodeRest() && EncodeFrame(pipeline_, encoder_, nullptr, true);
    }

    bool Done() const { return samplesIn_ >= maxSamples_; }

private:
    bool OutOfMemory()
    {
        pipeline_.Fail("Out of memory in the sound conversion");
        return false;
    }

    bool MakeFifo()
    {
        fifo_.reset(av_audio_fifo_alloc(encoder_->sample_fmt, encoder_->ch_layout.nb_channels, frameSize_ * 4));
        return fifo_ ? true : OutOfMemory();
    }

    // A frame of the encoder's format with room for `samples` samples.
    FramePtr MakeEncoderFrame(int samples)
    {
        FramePtr frame = AllocateSoundFrame();
        if (!frame)
            return nullptr;
        frame->format = encoder_->sample_fmt;
        frame->nb_samples = samples;
        frame->sample_rate = encoder_->sample_rate;
        if (av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout) < 0 ||
            av_frame_get_buffer(frame.get(), 0) < 0)
            return nullptr;
        return frame;
    }

    bool AddSilence(std::int64_t samples)
    {
        samples = std::min(samples, maxSamples_ - samplesIn_);
        if (samples <= 0)
            return true;
        FramePtr silence = MakeEncoderFrame(static_cast<int>(samples));
        if (!silence ||
            av_samples_set_silence(silence->extended_data, 0, silence->nb_samples, encoder_->ch_layout.nb_channels,
                                   encoder_->sample_fmt) < 0)
            return OutOfMemory();
        return Keep(*silence);
    }

    // Queues the samples of a converted frame, up to the end of the part
    // converted.
    bool Keep(const AVFrame& converted)
    {
        const int kept = static_cast<int>(std::min<std::int64_t>(converted.nb_samples, maxSamples_ - samplesIn_));
        if (kept <= 0)
            return true;
        if (av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(converted.extended_data), kept) < kept)
            return OutOfMemory();
        samplesIn_ += kept;
        return true;
    }

    bool EncodeChunk(int samples)
    {
        FramePtr frame = MakeEncoderFrame(samples);
        if (!frame)
            return OutOfMemory();
        av_samples_set_silence(frame->extended_data, 0, samples, encoder_->ch_layout.nb_channels,
                               encoder_->sample_fmt);
        av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->extended_data),
                           std::min(samples, av_audio_fifo_size(fifo_.get())));
        frame->pts = samplesOut_;
        samplesOut_ += samples;
        return EncodeFrame(pipeline_, encoder_, frame.get(), true);
    }

    bool EncodeFull()
    {
        while (fifo_ && av_audio_fifo_size(fifo_.get()) >= frameSize_)
            if (!EncodeChunk(frameSize_))
                return false;
        return true;
    }

    // The last, shorter frame: as it is where the encoder takes that, else
    // filled up with silence.
    bool EncodeRest()
    {
        const int left = fifo_ ? av_audio_fifo_size(fifo_.get()) : 0;
        if (left <= 0)
            return true;
        const bool shortOk = encoder_->codec->capabilities &
                             (AV_CODEC_CAP_SMALL_LAST_FRAME | AV_CODEC_CAP_VARIABLE_FRAME_SIZE);
        return EncodeChunk(shortOk || encoder_->frame_size == 0 ? left : frameSize_);
    }

    Pipeline& pipeline_;
    AVCodecContext* encoder_;
    const int frameSize_;
    const std::int64_t maxSamples_;
    AudioResampler resampler_;
    std::unique_ptr<AVAudioFifo, FifoDeleter> fifo_;
    std::int64_t nextInput_ = 0;
    bool started_ = false;
    std::int64_t samplesIn_ = 0;
    std::int64_t samplesOut_ = 0;
};

} // namespace

void ConvertAudio(Pipeline& pipeline, StreamDecoder& decoder)
{
    NameThisThread("cv-audio");
    SoundStage stage(pipeline, pipeline.AudioEncoder());
    StageDecodeLoop loop(pipeline, pipeline.AudioPackets(), decoder, "sound",
                         [&stage](AVFrame& frame) { return stage.Take(frame) && !stage.Done(); });
    loop.Run();
    // A stopped task still gets the sound it has converted so far.
    if (!pipeline.Failed())
        stage.Finish();
}

} // namespace media
