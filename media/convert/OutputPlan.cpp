#include "media/convert/OutputPlan.h"

#include <cstdio>

#include "media/engine/InputFile.h"
#include "media/filters/FilterChain.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libavutil/parseutils.h>
#include <libavutil/pixdesc.h>
}

namespace media {

namespace {

// The one video preset known: x264's own defaults, i.e. nothing added.
constexpr const char* kX264DefaultPreset = "libx264-default";

std::string Text(const QString& text) { return text.toStdString(); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Seconds(std::int64_t time_us)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(time_us) / 1e6);
    return text;
}

const AVCodec* FindEncoder(const QString& name, AVCodecID fallback, AVMediaType type, const char* what,
                           std::string& error)
{
    const AVCodec* codec = name.isEmpty() ? avcodec_find_encoder(fallback)
                                          : avcodec_find_encoder_by_name(Text(name).c_str());
    if (!codec || codec->type != type) {
        error = name.isEmpty() ? std::string("The output format has no default ") + what + " encoder"
                               : std::string("Unknown ") + what + " encoder " + Quoted(Text(name));
        return nullptr;
    }
    return codec;
}

bool OptionOf(const AVClass* const* object, const std::string& name)
{
    return object && *object &&
           av_opt_find(const_cast<const AVClass**>(object), name.c_str(), nullptr, 0, AV_OPT_SEARCH_FAKE_OBJ);
}

bool EncoderTakes(const AVCodec* codec, const std::string& name)
{
    static const AVClass* const generic = avcodec_get_class();
    return codec && (OptionOf(&codec->priv_class, name) || OptionOf(&generic, name));
}

bool MuxerTakes(const AVOutputFormat* format, const std::string& name)
{
    static const AVClass* const generic = avformat_get_class();
    return OptionOf(&format->priv_class, name) || OptionOf(&generic, name);
}

// Each extra option goes to the video encoder, else the sound encoder, else
// the muxer; one nobody takes is refused by its name.
bool DistributeExtOptions(const QString& text, OutputPlan& plan, std::string& error)
{
    std::vector<ExtOption> options;
    if (!ParseExtOptions(Text(text), options, error))
        return false;
    for (ExtOption& option : options) {
        if (EncoderTakes(plan.video.codec, option.first))
            plan.video.options.push_back(std::move(option));
        else if (plan.audio.present && EncoderTakes(plan.audio.codec, option.first))
            plan.audio.options.push_back(std::move(option));
        else if (MuxerTakes(plan.format, option.first))
            plan.muxerOptions.push_back(std::move(option));
        else {
            error = "Unknown extra option " + Quoted(option.first) + ": neither the encoders nor the " +
                    plan.format->name + " muxer take it";
            return false;
        }
    }
    return true;
}

bool ReadFrameRate(const QString& text, const InputFile& input, const AVCodec* codec, AVRational& rate,
                   std::string& error)
{
    if (!text.trimmed().isEmpty()) {
        if (av_parse_video_rate(&rate, Text(text.trimmed()).c_str()) < 0 || rate.num <= 0 || rate.den <= 0) {
            error = "The frame rate " + Quoted(Text(text)) + " is not a number of frames per second";
            return false;
        }
    } else {
        rate = av_guess_frame_rate(input.Context(), input.VideoStream(), nullptr);
        if (rate.num <= 0 || rate.den <= 0)
            rate = AVRational{25, 1};
    }
    if (codec->supported_framerates)
        rate = codec->supported_framerates[av_find_nearest_q_idx(rate, codec->supported_framerates)];
    return true;
}

// The filter text of the task, with the frame size as a last scale.
bool ReadFilterText(const TOutputOptions& options, std::string& filterText, std::string& error)
{
    filterText = Text(options.VideoFilters.trimmed());
    const QString size = options.FrameSize.trimmed();
    if (size.isEmpty())
        return true;
    int width = 0;
    int height = 0;
    if (av_parse_video_size(&width, &height, Text(size).c_str()) < 0) {
        error = "The frame size " + Quoted(Text(size)) + " is not of the form WIDTHxHEIGHT";
        return false;
    }
    if (!filterText.empty())
        filterText += ",";
    filterText += "scale=" + std::to_string(width) + ":" + std::to_string(height);
    return true;
}

// The frames as they leave the decoder, on the microsecond time line the task
// hands to the filters.
VideoFrameFormat DecodedFormat(const InputFile& input)
{
    const AVCodecParameters* par = input.VideoStream()->codecpar;
    VideoFrameFormat format;
    format.width = par->width;
    format.height = par->height;
    format.pixelFormat = par->format >= 0 ? static_cast<AVPixelFormat>(par->format) : AV_PIX_FMT_YUV420P;
    format.timeBase = AVRational{1, 1000000};
    format.sampleAspectRatio =
        par->sample_aspect_ratio.num > 0 ? par->sample_aspect_ratio : AVRational{1, 1};
    format.frameRate = av_guess_frame_rate(input.Context(), input.VideoStream(), nullptr);
    format.colorRange = par->color_range;
    return format;
}

// As the ffmpeg command: the picture's own format when the encoder takes it,
// else the one of the encoder's formats that loses least.
AVPixelFormat PickPixelFormat(const AVCodec* codec, AVPixelFormat source)
{
    if (!codec->pix_fmts)
        return source;
    for (const AVPixelFormat* f = codec->pix_fmts; *f != AV_PIX_FMT_NONE; ++f)
        if (*f == source)
            return source;
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(source);
    const int hasAlpha = desc && (desc->flags & AV_PIX_FMT_FLAG_ALPHA) ? 1 : 0;
    return avcodec_find_best_pix_fmt_of_list(codec->pix_fmts, source, hasAlpha, nullptr);
}

bool ReadVideoTag(const QString& text, unsigned& tag, std::string& error)
{
    tag = 0;
    if (text.isEmpty())
        return true;
    const QByteArray bytes = text.toLatin1();
    if (text.size() != 4 || bytes.size() != 4) {
        error = "The video tag " + Quoted(Text(text)) + " is not four characters";
        return false;
    }
    tag = MKTAG(bytes[0], bytes[1], bytes[2], bytes[3]);
    return true;
}

bool PlanVideo(const InputFile& input, const TOutputOptions& options, OutputPlan& plan, std::string& error)
{
    VideoPlan& video = plan.video;
    if (options.DisableVideo) {
        error = "An output without video is not supported";
        return false;
    }
    video.codec = FindEncoder(options.VideoCodec, plan.format->video_codec, AVMEDIA_TYPE_VIDEO, "video", error);
    if (!video.codec)
        return false;
    if (!options.VideoPreset.isEmpty() && options.VideoPreset != kX264DefaultPreset) {
        error = "Unknown video preset " + Quoted(Text(options.VideoPreset));
        return false;
    }
    if (!ReadFrameRate(options.FrameRate, input, video.codec, video.frameRate, error) ||
        !ReadFilterText(options, video.filterText, error) || !ReadVideoTag(options.VideoTag, video.codecTag, error))
        return false;

    std::string chainError;
    const auto chain = FilterChain::Create(video.filterText, DecodedFormat(input), AV_PIX_FMT_NONE, chainError);
    if (!chain) {
        error = "The video filters " + Quoted(video.filterText) + " are refused: " + chainError;
        return false;
    }
    const VideoFrameFormat filtered = chain->OutputFormat();
    video.width = filtered.width;
    video.height = filtered.height;
    video.pixelFormat = PickPixelFormat(video.codec, filtered.pixelFormat);
    video.sampleAspectRatio = filtered.sampleAspectRatio.num > 0 ? filtered.sampleAspectRatio : AVRational{1, 1};
    video.colorRange = filtered.colorRange;
    if (!options.FrameAspectRatio.trimmed().isEmpty()) {
        AVRational aspect{0, 1};
        if (av_parse_ratio(&aspect, Text(options.FrameAspectRatio.trimmed()).c_str(), 1000, 0, nullptr) < 0 ||
            aspect.num <= 0 || aspect.den <= 0) {
            error = "The frame aspect ratio " + Quoted(Text(options.FrameAspectRatio)) + " is not a ratio";
            return false;
        }
        video.sampleAspectRatio = av_mul_q(aspect, AVRational{video.height, video.width});
    }
    video.bitRate = options.VideoBitrate > 0 ? options.VideoBitrate : 0;
    video.maxRate = options.VideoMaxRate > 0 ? options.VideoMaxRate : 0;
    video.minRate = options.VideoMinRate > 0 ? options.VideoMinRate : 0;
    video.bufferSize = options.VideoBufSize > 0 ? options.VideoBufSize : 0;
    video.bitRateTolerance = options.VideoBitRateTolerance > 0 ? options.VideoBitRateTolerance : 0;
    video.language = Text(options.VideoLanguage.trimmed());
    return true;
}

int NearestSampleRate(const AVCodec* codec, int wanted)
{
    if (!codec->supported_samplerates)
        return wanted;
    int best = codec->supported_samplerates[0];
    for (const int* rate = codec->supported_samplerates; *rate; ++rate)
        if (std::abs(*rate - wanted) < std::abs(best - wanted))
            best = *rate;
    return best;
}

int NearestChannelCount(const AVCodec* codec, int wanted)
{
    if (!codec->ch_layouts)
        return wanted;
    int best = codec->ch_layouts[0].nb_channels;
    for (const AVChannelLayout* layout = codec->ch_layouts; layout->nb_channels; ++layout)
        if (std::abs(layout->nb_channels - wanted) < std::abs(best - wanted))
            best = layout->nb_channels;
    return best;
}

// The decoder's sample format when the encoder takes it (or its packed or
// planar twin), else the encoder's first.
AVSampleFormat PickSampleFormat(const AVCodec* codec, AVSampleFormat source)
{
    if (!codec->sample_fmts)
        return source;
    const AVSampleFormat twins[] = {source, av_get_planar_sample_fmt(source), av_get_packed_sample_fmt(source)};
    for (const AVSampleFormat wanted : twins)
        for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f)
            if (*f == wanted)
                return wanted;
    return codec->sample_fmts[0];
}

bool PlanAudio(const InputFile& input, const TOutputOptions& options, OutputPlan& plan, std::string& error)
{
    AudioPlan& audio = plan.audio;
    const AVStream* stream = input.AudioStream();
    audio.present = stream != nullptr && !options.DisableAudio;
    if (!options.AudioPreset.isEmpty()) {
        error = "Unknown audio preset " + Quoted(Text(options.AudioPreset));
        return false;
    }
    // The encoder name is checked even when the input has no sound: a wrong
    // name is a mistake in the settings either way.
    if (!audio.present && options.AudioCodec.isEmpty())
        return true;
    audio.codec = FindEncoder(options.AudioCodec, plan.format->audio_codec, AVMEDIA_TYPE_AUDIO, "audio", error);
    if (!audio.codec)
        return audio.present ? false : (error.clear(), true);
    if (!audio.present)
        return true;
    const AVCodecParameters* par = stream->codecpar;
    audio.sampleRate = NearestSampleRate(audio.codec, options.AudioSampleRate > 0 ? options.AudioSampleRate
                                                                                  : par->sample_rate);
    const int sourceChannels = par->ch_layout.nb_channels > 0 ? par->ch_layout.nb_channels : 2;
    audio.channels = NearestChannelCount(audio.codec, options.AudioChannels > 0 ? options.AudioChannels
                                                                                : sourceChannels);
    audio.sampleFormat = PickSampleFormat(audio.codec, static_cast<AVSampleFormat>(par->format));
    audio.bitRate = options.AudioBitrate > 0 ? options.AudioBitrate : 0;
    // 256 is the sound as it is.
    if (options.AudioVolume >= 0)
        audio.volume = options.AudioVolume / 256.0;
    return true;
}

} // namespace

bool MakeOutputPlan(const InputFile& input, std::int64_t inputStart_us, const std::string& fileName,
                    const TOutputOptions& options, OutputPlan& plan, std::string& error)
{
    plan = OutputPlan{};
    plan.fileName = fileName;
    if (fileName.empty()) {
        error = "No output file name";
        return false;
    }
    plan.format = av_guess_format(nullptr, fileName.c_str(), nullptr);
    if (!plan.format) {
        error = "The extension of the output file " + Quoted(fileName) + " names no known container";
        return false;
    }
    if (!PlanVideo(input, options, plan, error) || !PlanAudio(input, options, plan, error) ||
        !DistributeExtOptions(options.ExtOptions, plan, error))
        return false;
    plan.start_us = inputStart_us != kNoTime ? std::max<std::int64_t>(0, inputStart_us) : 0;
    if (options.TimeStart != kNoTime && options.TimeStart > 0)
        plan.start_us += options.TimeStart;
    const std::int64_t inputLength_us = input.Info().duration_us;
    if (inputLength_us > 0 && plan.start_us >= inputLength_us) {
        error = "The start time " + Seconds(plan.start_us) + " is past the end of the input (" +
                Seconds(inputLength_us) + ")";
        return false;
    }
    plan.length_us = options.TimeLength != kNoTime && options.TimeLength >= 0 ? options.TimeLength : -1;
    if (plan.length_us == 0) {
        error = "The length to convert is 0";
        return false;
    }
    plan.creationTime_us = options.Info.TimeStamp != kNoTime && options.Info.TimeStamp > 0 ? options.Info.TimeStamp : 0;
    return true;
}

} // namespace media
