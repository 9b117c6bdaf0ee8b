// The sound stage: decodes the sound, cuts it to the converted part to the
// sample, resamples it with libswresample to the encoder's rate, layout and
// sample format, and encodes it in frames of the encoder's size.
#include "media/convert/Pipeline.h"
#include "media/convert/StageDecodeLoop.h"

#include "media/engine/InputFile.h"
#include "media/engine/ThreadName.h"
#include "media/filters/FfmpegError.h"

extern "C" {
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

namespace media {

namespace {

constexpr int kChunkWithoutFrameSize = 1024;

struct FifoDeleter {
    void operator()(AVAudioFifo* fifo) const { av_audio_fifo_free(fifo); }
};

class SoundStage {
public:
    SoundStage(Pipeline& pipeline, AVCodecContext* encoder)
        : pipeline_(pipeline), encoder_(encoder),
          frameSize_(encoder->frame_size > 0 ? encoder->frame_size : kChunkWithoutFrameSize),
          maxSamples_(pipeline.plan.length_us >= 0
                          ? av_rescale(pipeline.plan.length_us, encoder->sample_rate, 1000000)
                          : INT64_MAX)
    {
    }

    // False when the stage should stop.
    bool Take(const AVFrame& frame)
    {
        const AVStream* stream = pipeline_.input.AudioStream();
        const std::int64_t stamp = frame.best_effort_timestamp;
        // Position of the frame's first sample, in samples of the input rate
        // counted from the start.
        std::int64_t first = nextInput_;
        if (stamp != AV_NOPTS_VALUE) {
            const std::int64_t at_us = pipeline_.input.ToPosition_us(stamp, stream->time_base) - pipeline_.plan.start_us;
            first = av_rescale(at_us, frame.sample_rate, 1000000);
        }
        nextInput_ = first + frame.nb_samples;
        const int skip = static_cast<int>(std::clamp<std::int64_t>(-first, 0, frame.nb_samples));
        if (skip == frame.nb_samples)
            return true;
        if (!Prepare(frame))
            return false;
        // Sound that begins after the start is preceded by silence, so it
        // stays in step with the pictures.
        if (!started_) {
            started_ = true;
            if (first > 0 && !AddSilence(av_rescale(first, encoder_->sample_rate, frame.sample_rate)))
                return false;
        }
        const int planes = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(frame.format))
                               ? frame.ch_layout.nb_channels
                               : 1;
        const int step = av_get_bytes_per_sample(static_cast<AVSampleFormat>(frame.format)) *
                         (planes == 1 ? frame.ch_layout.nb_channels : 1);
        std::vector<const std::uint8_t*> input(static_cast<std::size_t>(planes));
        for (int i = 0; i < planes; ++i)
            input[static_cast<std::size_t>(i)] = frame.extended_data[i] + static_cast<std::ptrdiff_t>(skip) * step;
        return Resample(input.data(), frame.nb_samples - skip) && EncodeFull();
    }

    bool Finish()
    {
        if (swr_ && !Resample(nullptr, 0))
            return false;
        return EncodeFull() && EncodeRest() && EncodeFrame(pipeline_, encoder_, nullptr, true);
    }

    bool Done() const { return samplesIn_ >= maxSamples_; }

private:
    bool Prepare(const AVFrame& frame)
    {
        if (swr_)
            return true;
        AVChannelLayout inLayout{};
        if (frame.ch_layout.order != AV_CHANNEL_ORDER_UNSPEC)
            av_channel_layout_copy(&inLayout, &frame.ch_layout);
        else
            av_channel_layout_default(&inLayout, frame.ch_layout.nb_channels);
        SwrContext* raw = nullptr;
        int result = swr_alloc_set_opts2(&raw, &encoder_->ch_layout, encoder_->sample_fmt, encoder_->sample_rate,
                                         &inLayout, static_cast<AVSampleFormat>(frame.format), frame.sample_rate, 0,
                                         nullptr);
        av_channel_layout_uninit(&inLayout);
        swr_.reset(raw);
        if (result >= 0 && pipeline_.plan.audio.volume != 1.0)
            result = av_opt_set_double(raw, "rematrix_volume", pipeline_.plan.audio.volume, 0);
        if (result >= 0)
            result = swr_init(raw);
        if (result < 0) {
            pipeline_.Fail("Cannot convert the sound: " + FfmpegErrorText(result));
            return false;
        }
        fifo_.reset(av_audio_fifo_alloc(encoder_->sample_fmt, encoder_->ch_layout.nb_channels, frameSize_ * 4));
        if (!fifo_) {
            pipeline_.Fail("Out of memory");
            return false;
        }
        return true;
    }

    bool AddSilence(std::int64_t samples)
    {
        samples = std::min(samples, maxSamples_ - samplesIn_);
        if (samples <= 0)
            return true;
        FramePtr silence = MakeFrame();
        silence->format = encoder_->sample_fmt;
        silence->nb_samples = static_cast<int>(samples);
        av_channel_layout_copy(&silence->ch_layout, &encoder_->ch_layout);
        if (av_frame_get_buffer(silence.get(), 0) < 0 ||
            av_samples_set_silence(silence->extended_data, 0, silence->nb_samples, encoder_->ch_layout.nb_channels,
                                   encoder_->sample_fmt) < 0 ||
            av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(silence->extended_data), silence->nb_samples) <
                silence->nb_samples) {
            pipeline_.Fail("Out of memory");
            return false;
        }
        samplesIn_ += samples;
        return true;
    }

    bool Resample(const std::uint8_t** input, int samples)
    {
        const int capacity = swr_get_out_samples(swr_.get(), samples);
        if (capacity <= 0)
            return true;
        FramePtr out = MakeFrame();
        out->format = encoder_->sample_fmt;
        out->nb_samples = capacity;
        av_channel_layout_copy(&out->ch_layout, &encoder_->ch_layout);
        if (av_frame_get_buffer(out.get(), 0) < 0) {
            pipeline_.Fail("Out of memory");
            return false;
        }
        const int converted = swr_convert(swr_.get(), out->extended_data, capacity, input, samples);
        if (converted < 0) {
            pipeline_.Fail("Cannot convert the sound: " + FfmpegErrorText(converted));
            return false;
        }
        const int kept = static_cast<int>(std::min<std::int64_t>(converted, maxSamples_ - samplesIn_));
        if (kept > 0 && av_audio_fifo_write(fifo_.get(), reinterpret_cast<void**>(out->extended_data), kept) < kept) {
            pipeline_.Fail("Out of memory");
            return false;
        }
        samplesIn_ += std::max(kept, 0);
        return true;
    }

    bool EncodeChunk(int samples)
    {
        FramePtr frame = MakeFrame();
        frame->format = encoder_->sample_fmt;
        frame->nb_samples = samples;
        frame->sample_rate = encoder_->sample_rate;
        av_channel_layout_copy(&frame->ch_layout, &encoder_->ch_layout);
        if (av_frame_get_buffer(frame.get(), 0) < 0) {
            pipeline_.Fail("Out of memory");
            return false;
        }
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
    SwrContextPtr swr_;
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
    SoundStage stage(pipeline, pipeline.audioEncoder);
    StageDecodeLoop loop(pipeline, pipeline.audioPackets, decoder, "sound",
                         [&stage](AVFrame& frame) { return stage.Take(frame) && !stage.Done(); });
    loop.Run();
    pipeline.audioPackets.Abort();
    // A stopped task still gets the sound it has converted so far.
    if (!pipeline.Failed())
        stage.Finish();
    pipeline.EncoderDone();
}

} // namespace media
