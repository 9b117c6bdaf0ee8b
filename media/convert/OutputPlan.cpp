#include "media/convert/OutputPlan.h"

#include <cstdio>

#include "media/convert/UprightPicture.h"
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

// Sound rates outside these are no sound anyone encodes.
constexpr int kMinSampleRate = 1000;
constexpr int kMaxSampleRate = 384000;

std::string Trimmed(const std::string& text)
{
    const auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Seconds(std::int64_t time_us)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", static_cast<double>(time_us) / 1e6);
    return text;
}

bool SizeWithinLimit(const std::string& what, int width, int height, std::string& error)
{
    if (width <= kMaxPictureSide && height <= kMaxPictureSide)
        return true;
    error = what + " " + std::to_string(width) + "x" + std::to_string(height) + " is larger than " +
            std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide) +
            ", the largest picture this converter handles";
    return false;
}

// Encoders of 4:2:0 or 4:2:2 pictures that refuse a side not divisible by
// two with no more than a generic error.
bool SizeFitsEncoder(const VideoPlan& video, std::string& error)
{
    static const char* const kEvenSidesOnly[] = {"libx264", "libx264rgb", "libx265"};
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(video.pixelFormat);
    if (!desc)
        return true;
    const bool oddWidth = desc->log2_chroma_w > 0 && video.width % 2 != 0;
    const bool oddHeight = desc->log2_chroma_h > 0 && video.height % 2 != 0;
    if (!oddWidth && !oddHeight)
        return true;
    for (const char* name : kEvenSidesOnly) {
        if (std::string(video.codec->name) == name) {
            error = "The " + std::string(name) + " encoder needs an even width and height; the picture is " +
                    std::to_string(video.width) + "x" + std::to_string(video.height) +
                    " (choose an even size or crop)";
            return false;
        }
    }
    return true;
}

// A picture larger than the converter handles is refused before a decoder
// allocates it; so is a video without a picture size, which no encoder can
// be set up for.
bool InputWithinLimits(const InputFile& input, std::string& error)
{
    const AVCodecParameters* par = input.VideoStream()->codecpar;
    if (par->width <= 0 || par->height <= 0) {
        // The first picture could not be decoded: it is cut off, or larger
        // than the decoders take (they refuse it before allocating).
        error = "The picture size of the video in \"" + input.FileName() +
                "\" is unknown: the file may be cut off before its first whole picture, or its pictures are "
                "larger than " + std::to_string(kMaxPictureSide) + "x" + std::to_string(kMaxPictureSide) +
                " pixels";
        return false;
    }
    return SizeWithinLimit("The picture of the input", par->width, par->height, error);
}

bool RefuseNegatives(const InputSettings& inputSettings, const OutputSettings& options, std::string& error)
{
    const auto negativeTime = [](std::int64_t time_us) { return time_us != kUnsetTime_us && time_us < 0; };
    if (negativeTime(inputSettings.TimeStart) || negativeTime(options.TimeStart)) {
        error = "The start time must not be negative";
        return false;
    }
    if (negativeTime(options.TimeLength)) {
        error = "The length to convert must not be negative";
        return false;
    }
    // −1 is "not set".
    const std::pair<const char*, int> numbers[] = {
        {"video bitrate", options.VideoBitrate},      {"audio bitrate", options.AudioBitrate},
        {"video maximum rate", options.VideoMaxRate}, {"video minimum rate", options.VideoMinRate},
        {"video buffer size", options.VideoBufSize},  {"video bitrate tolerance", options.VideoBitRateTolerance},
        {"sample rate", options.AudioSampleRate},     {"channel count", options.AudioChannels},
        {"audio volume", options.AudioVolume},
    };
    for (const auto& [name, value] : numbers) {
        if (value < -1) {
            error = std::string("The ") + name + " " + std::to_string(value) + " must not be negative";
            return false;
        }
    }
    return true;
}

// The pictures as the player shows them, then the task's own filters, ending
// on square pixels unless the task's filters set an aspect of their own.
std::string FullFilterText(const InputFile& input, const InputSettings& inputSettings, const std::string& taskText)
{
    if (inputSettings.KeepCodedPicture)
        return taskText;
    const MediaInfo& info = input.Info();
    const AVStream* stream = input.VideoStream();
    const std::uint8_t* matrix = av_stream_get_side_data(stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    std::string text = UprightFilterText(info.codedWidth, info.codedHeight, info.sampleAspectNum,
                                         info.sampleAspectDen,
                                         PictureTurnOf(reinterpret_cast<const std::int32_t*>(matrix)));
    const auto append = [&text](const std::string& more) {
        if (more.empty())
            return;
        if (!text.empty())
            text += ",";
        text += more;
    };
    append(taskText);
    if (taskText.find("setsar") == std::string::npos && taskText.find("setdar") == std::string::npos)
        append("setsar=1");
    return text;
}

const AVCodec* FindEncoder(const std::string& name, AVCodecID fallback, AVMediaType type, const char* what,
                           std::string& error)
{
    const AVCodec* codec = name.empty() ? avcodec_find_encoder(fallback) : avcodec_find_encoder_by_name(name.c_str());
    if (!codec || codec->type != type) {
        error = name.empty() ? std::string("The output format has no default ") + what + " encoder"
                             : std::string("Unknown ") + what + " encoder " + Quoted(name);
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
bool DistributeExtOptions(const std::string& text, OutputPlan& plan, std::string& error)
{
    std::vector<ExtOption> options;
    if (!ParseExtOptions(text, options, error) || !RefuseOptionsNamingFiles(options, error))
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

bool ReadFrameRate(const std::string& text, const InputFile& input, const AVCodec* codec, AVRational& rate,
                   std::string& error)
{
    if (!Trimmed(text).empty()) {
        if (av_parse_video_rate(&rate, Trimmed(text).c_str()) < 0 || rate.num <= 0 || rate.den <= 0) {
            error = "The frame rate " + Quoted(text) + " is not a number of frames per second";
            return false;
        }
        if (av_cmp_q(rate, AVRational{kMaxFrameRate, 1}) > 0) {
            error = "The frame rate " + Quoted(text) + " is above " + std::to_string(kMaxFrameRate) +
                    " frames per second, the most this converter writes";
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
bool ReadFilterText(const OutputSettings& options, std::string& filterText, std::string& error)
{
    filterText = Trimmed(options.VideoFilters);
    const std::string size = Trimmed(options.FrameSize);
    if (size.empty())
        return true;
    int width = 0;
    int height = 0;
    if (av_parse_video_size(&width, &height, size.c_str()) < 0) {
        error = "The frame size " + Quoted(size) + " is not of the form WIDTHxHEIGHT";
        return false;
    }
    if (!SizeWithinLimit("The frame size", width, height, error))
        return false;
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

bool ReadVideoTag(const std::string& text, unsigned& tag, std::string& error)
{
    tag = 0;
    if (text.empty())
        return true;
    // Four characters of one byte each: plain ASCII.
    bool ascii = text.size() == 4;
    for (const char c : text)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (!ascii) {
        error = "The video tag " + Quoted(text) + " is not four characters";
        return false;
    }
    tag = MKTAG(text[0], text[1], text[2], text[3]);
    return true;
}

bool PlanVideo(const InputFile& input, const InputSettings& inputSettings, const OutputSettings& options,
               OutputPlan& plan, std::string& error)
{
    VideoPlan& video = plan.video;
    if (options.DisableVideo) {
        error = "An output without video is not supported";
        return false;
    }
    video.codec = FindEncoder(options.VideoCodec, plan.format->video_codec, AVMEDIA_TYPE_VIDEO, "video", error);
    if (!video.codec)
        return false;
    if (!options.VideoPreset.empty() && options.VideoPreset != kX264DefaultPreset) {
        error = "Unknown video preset " + Quoted(options.VideoPreset);
        return false;
    }
    if (!ReadFrameRate(options.FrameRate, input, video.codec, video.frameRate, error) ||
        !ReadFilterText(options, video.filterText, error) || !ReadVideoTag(options.VideoTag, video.codecTag, error))
        return false;
    video.filterText = FullFilterText(input, inputSettings, video.filterText);

    std::string chainError;
    const auto chain = FilterChain::Create(video.filterText, DecodedFormat(input), AV_PIX_FMT_NONE, chainError);
    if (!chain) {
        error = "The video filters " + Quoted(video.filterText) + " are refused: " + chainError;
        return false;
    }
    const VideoFrameFormat filtered = chain->OutputFormat();
    video.width = filtered.width;
    video.height = filtered.height;
    if (!SizeWithinLimit("The picture after the video filters", video.width, video.height, error))
        return false;
    video.pixelFormat = PickPixelFormat(video.codec, filtered.pixelFormat);
    if (!SizeFitsEncoder(video, error))
        return false;
    video.sampleAspectRatio = filtered.sampleAspectRatio.num > 0 ? filtered.sampleAspectRatio : AVRational{1, 1};
    video.colorRange = filtered.colorRange;
    if (!Trimmed(options.FrameAspectRatio).empty()) {
        AVRational aspect{0, 1};
        if (av_parse_ratio(&aspect, Trimmed(options.FrameAspectRatio).c_str(), 1000, 0, nullptr) < 0 ||
            aspect.num <= 0 || aspect.den <= 0) {
            error = "The frame aspect ratio " + Quoted(options.FrameAspectRatio) + " is not a ratio";
            return false;
        }
        video.sampleAspectRatio = av_mul_q(aspect, AVRational{video.height, video.width});
    }
    video.bitRate = options.VideoBitrate > 0 ? options.VideoBitrate : 0;
    video.maxRate = options.VideoMaxRate > 0 ? options.VideoMaxRate : 0;
    video.minRate = options.VideoMinRate > 0 ? options.VideoMinRate : 0;
    video.bufferSize = options.VideoBufSize > 0 ? options.VideoBufSize : 0;
    video.bitRateTolerance = options.VideoBitRateTolerance > 0 ? options.VideoBitRateTolerance : 0;
    video.language = Trimmed(options.VideoLanguage);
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

bool PlanAudio(const InputFile& input, const OutputSettings& options, OutputPlan& plan, std::string& error)
{
    AudioPlan& audio = plan.audio;
    const AVStream* stream = input.AudioStream();
    audio.present = stream != nullptr && !options.DisableAudio;
    if (!options.AudioPreset.empty()) {
        error = "Unknown audio preset " + Quoted(options.AudioPreset);
        return false;
    }
    // The encoder name is checked even when the input has no sound: a wrong
    // name is a mistake in the settings either way.
    if (!audio.present && options.AudioCodec.empty())
        return true;
    audio.codec = FindEncoder(options.AudioCodec, plan.format->audio_codec, AVMEDIA_TYPE_AUDIO, "audio", error);
    if (!audio.codec)
        return audio.present ? false : (error.clear(), true);
    if (!audio.present)
        return true;
    if (options.AudioSampleRate > 0 &&
        (options.AudioSampleRate < kMinSampleRate || options.AudioSampleRate > kMaxSampleRate)) {
        error = "The sample rate " + std::to_string(options.AudioSampleRate) + " Hz is outside " +
                std::to_string(kMinSampleRate) + " to " + std::to_string(kMaxSampleRate) + " Hz";
        return false;
    }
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

bool MakeOutputPlan(const InputFile& input, const InputSettings& inputSettings, const std::string& fileName,
                    const OutputSettings& options, OutputPlan& plan, std::string& error)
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
    // Such a muxer opens files of its own (segments, one picture per file):
    // the output would not be the one file asked for.
    if (plan.format->flags & AVFMT_NOFILE) {
        error = "The " + std::string(plan.format->name) + " format of " + Quoted(fileName) +
                " writes files of its own; choose a container that is one file";
        return false;
    }
    if (!RefuseNegatives(inputSettings, options, error) || !InputWithinLimits(input, error) ||
        !PlanVideo(input, inputSettings, options, plan, error) || !PlanAudio(input, options, plan, error) ||
        !DistributeExtOptions(options.ExtOptions, plan, error))
        return false;
    plan.start_us = inputSettings.TimeStart != kUnsetTime_us ? inputSettings.TimeStart : 0;
    if (options.TimeStart != kUnsetTime_us && options.TimeStart > 0)
        plan.start_us = options.TimeStart > INT64_MAX - plan.start_us ? INT64_MAX : plan.start_us + options.TimeStart;
    const std::int64_t inputLength_us = input.Info().duration_us;
    if (inputLength_us > 0 && plan.start_us >= inputLength_us) {
        error = "The start time " + Seconds(plan.start_us) + " is past the end of the input (" +
                Seconds(inputLength_us) + ")";
        return false;
    }
    plan.length_us = options.TimeLength != kUnsetTime_us ? options.TimeLength : -1;
    if (plan.length_us == 0) {
        error = "The length to convert is 0";
        return false;
    }
    plan.creationTime_us = options.CreationTime_us != kUnsetTime_us && options.CreationTime_us > 0
                               ? options.CreationTime_us
                               : 0;
    return true;
}

} // namespace media
