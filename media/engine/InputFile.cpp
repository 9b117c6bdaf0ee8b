#include "media/engine/InputFile.h"

#include <filesystem>
#include <system_error>
#include <vector>

#include "media/filters/FfmpegError.h"
#include "media/engine/DisplayGeometry.h"
#include "media/engine/FileNameOf.h"
#include "media/engine/PathRefusal.h"
#include "media/engine/StreamDecoder.h"

extern "C" {
#include <libavutil/display.h>
}

namespace media {

namespace {

int InterruptWhenAborted(void* opaque)
{
    const auto* abort = static_cast<const std::atomic<bool>*>(opaque);
    return abort && abort->load() ? 1 : 0;
}

// A reason for a file that could not be opened, clearer than FFmpeg's code
// alone for the usual cases.
std::string OpenFailureReason(const std::string& path, int errorCode)
{
    if (const auto refusal = PathRefusal(path))
        return *refusal;
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && std::filesystem::file_size(path, ec) == 0)
        return "The file \"" + FileNameOf(path) + "\" is empty";
    return "Cannot read \"" + FileNameOf(path) + "\" as a media file: " + FfmpegErrorText(errorCode);
}

// Packets read from the last key frame on when measuring where the picture
// ends; enough for any sane distance between key frames.
constexpr int kMaxPacketsAfterLastKeyFrame = 20000;
// Files whose clock may jump are read whole up to this size to find their
// length.
constexpr std::int64_t kMaxContinuityScan_bytes = std::int64_t{256} << 20;
// A point far past the end of any file, in microseconds.
constexpr std::int64_t kFarPastTheEnd_us = std::int64_t{1} << 50;

// avformat_find_stream_info decodes a picture or two of each stream; their
// decoders get the same bound on the picture size as the player's own.
int FindStreamInfo(AVFormatContext* context)
{
    const unsigned count = context->nb_streams;
    std::vector<AVDictionary*> options(count, nullptr);
    const std::string maxPixels = std::to_string(kMaxDecodedPixels);
    for (AVDictionary*& streamOptions : options)
        av_dict_set(&streamOptions, "max_pixels", maxPixels.c_str(), 0);
    const int found = avformat_find_stream_info(context, count > 0 ? options.data() : nullptr);
    for (AVDictionary*& streamOptions : options)
        av_dict_free(&streamOptions);
    return found;
}

} // namespace

std::unique_ptr<InputFile> InputFile::Open(const std::string& path, const std::atomic<bool>* abort,
                                           std::string& error)
{
    // Before anything can block: a named pipe would wait for a writer.
    if (const auto refusal = PathRefusal(path)) {
        error = *refusal;
        return nullptr;
    }
    std::unique_ptr<InputFile> file(new InputFile());
    file->name_ = FileNameOf(path);
    AVFormatContext* raw = avformat_alloc_context();
    if (!raw) {
        error = "Out of memory";
        return nullptr;
    }
    raw->interrupt_callback.callback = &InterruptWhenAborted;
    raw->interrupt_callback.opaque = const_cast<std::atomic<bool>*>(abort);
    // avformat_open_input frees the context itself when it fails.
    const int opened = avformat_open_input(&raw, path.c_str(), nullptr, nullptr);
    if (opened < 0) {
        error = OpenFailureReason(path, opened);
        return nullptr;
    }
    file->context_.reset(raw);
    const int found = FindStreamInfo(raw);
    if (found < 0) {
        error = "Cannot read the streams of \"" + FileNameOf(path) + "\": " + FfmpegErrorText(found);
        return nullptr;
    }
    if (!file->SelectStreams(error)) {
        error += " in \"" + FileNameOf(path) + "\"";
        return nullptr;
    }
    file->ReadInfo();
    file->continuity_ = std::make_unique<TimestampContinuity>(*raw, file->videoIndex_);
    return file;
}

AVStream* InputFile::VideoStream() const { return context_->streams[videoIndex_]; }

AVStream* InputFile::AudioStream() const
{
    return audioIndex_ >= 0 ? context_->streams[audioIndex_] : nullptr;
}

void InputFile::ForgetAudio()
{
    if (audioIndex_ >= 0)
        context_->streams[audioIndex_]->discard = AVDISCARD_ALL;
    audioIndex_ = -1;
}

bool InputFile::SelectStreams(std::string& error)
{
    // The first video stream in file order is "stream 0"; cover art (a single
    // attached picture) is not a video.
    for (unsigned i = 0; i < context_->nb_streams; ++i) {
        const AVStream* stream = context_->streams[i];
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO &&
            !(stream->disposition & AV_DISPOSITION_ATTACHED_PIC)) {
            videoIndex_ = static_cast<int>(i);
            break;
        }
    }
    if (videoIndex_ < 0) {
        error = "No video stream";
        return false;
    }
    const int audio = av_find_best_stream(context_.get(), AVMEDIA_TYPE_AUDIO, -1, videoIndex_, nullptr, 0);
    audioIndex_ = audio >= 0 ? audio : -1;
    for (unsigned i = 0; i < context_->nb_streams; ++i)
        if (static_cast<int>(i) != videoIndex_ && static_cast<int>(i) != audioIndex_)
            context_->streams[i]->discard = AVDISCARD_ALL;
    return true;
}

void InputFile::ReadInfo()
{
    AVStream* video = VideoStream();
    const AVCodecParameters* par = video->codecpar;
    if (video->start_time != AV_NOPTS_VALUE)
        origin_us_ = av_rescale_q(video->start_time, video->time_base, AVRational{1, 1000000});
    else if (context_->start_time != AV_NOPTS_VALUE)
        origin_us_ = context_->start_time;

    info_.duration_us = VideoDuration_us();

    const AVRational sar = av_guess_sample_aspect_ratio(context_.get(), video, nullptr);
    info_.sampleAspectNum = sar.num > 0 && sar.den > 0 ? sar.num : 1;
    info_.sampleAspectDen = sar.num > 0 && sar.den > 0 ? sar.den : 1;

    const std::uint8_t* matrix = av_stream_get_side_data(video, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    const PictureTurn turn = PictureTurnOf(reinterpret_cast<const std::int32_t*>(matrix));
    info_.rotation_deg = turn.clockwise_deg;
    info_.mirrored = turn.mirrored;

    info_.codedWidth = par->width;
    info_.codedHeight = par->height;
    const DisplaySize shown = DisplaySizeFor(par->width, par->height, info_.sampleAspectNum,
                                             info_.sampleAspectDen, info_.rotation_deg);
    info_.width = shown.width;
    info_.height = shown.height;

    const AVRational rate = av_guess_frame_rate(context_.get(), video, nullptr);
    info_.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0.0;
    info_.hasAudio = audioIndex_ >= 0;
    info_.videoCodec = avcodec_get_name(par->codec_id);
}

std::int64_t InputFile::ToPosition_us(std::int64_t ts, AVRational timeBase) const
{
    if (ts == AV_NOPTS_VALUE)
        return AV_NOPTS_VALUE;
    return av_rescale_q(ts, timeBase, AVRational{1, 1000000}) - origin_us_;
}

std::int64_t InputFile::FromPosition_us(std::int64_t position_us, AVRational timeBase) const
{
    return av_rescale_q(position_us + origin_us_, AVRational{1, 1000000}, timeBase);
}

std::int64_t InputFile::VideoDuration_us()
{
    AVStream* video = VideoStream();
    // Pieces joined end to end: the end of the last piece says nothing of
    // the length; reading the file with its clock made continuous does.
    if (const auto continuous = MeasureContinuousEnd_us())
        return *continuous;
    if (video->duration > 0)
        return av_rescale_q(video->duration, video->time_base, AVRational{1, 1000000});
    // The container's header alone may be wrong (missing, infinite,
    // negative, or years long): where the last picture ends decides.
    if (const auto measured = MeasureVideoEnd_us())
        return *measured;
    const std::int64_t header_us = context_->duration;
    return header_us > 0 && header_us < kFarPastTheEnd_us ? header_us : 0;
}

std::optional<std::int64_t> InputFile::MeasureVideoEnd_us()
{
    // Formats without an index of their own would be read whole to find
    // the end.
    if (context_->iformat->flags & AVFMT_GENERIC_INDEX)
        return std::nullopt;
    AVStream* video = VideoStream();
    const AVRational microseconds{1, 1000000};
    const std::int64_t far = av_rescale_q(kFarPastTheEnd_us, microseconds, video->time_base);
    if (avformat_seek_file(context_.get(), video->index, INT64_MIN, far, far, 0) < 0)
        return std::nullopt;
    PacketPtr packet = MakePacket();
    std::optional<std::int64_t> end_us;
    for (int read = 0; packet && read < kMaxPacketsAfterLastKeyFrame; ++read) {
        if (av_read_frame(context_.get(), packet.get()) < 0)
            break;
        const std::int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (packet->stream_index == video->index && stamp != AV_NOPTS_VALUE) {
            const std::int64_t packetEnd_us =
                ToPosition_us(stamp, video->time_base) +
                av_rescale_q(std::max<std::int64_t>(0, packet->duration), video->time_base, microseconds);
            end_us = std::max(end_us.value_or(0), packetEnd_us);
        }
        av_packet_unref(packet.get());
    }
    // Back to the start for whoever reads the file next.
    SeekToKeyFrameBefore(0);
    if (end_us && *end_us > 0)
        return end_us;
    return std::nullopt;
}

std::optional<std::int64_t> InputFile::MeasureContinuousEnd_us()
{
    if (!(context_->iformat->flags & AVFMT_TS_DISCONT) || !context_->pb)
        return std::nullopt;
    const std::int64_t size = avio_size(context_->pb);
    if (size <= 0 || size > kMaxContinuityScan_bytes)
        return std::nullopt;
    if (SeekToStart() < 0)
        return std::nullopt;
    AVStream* video = VideoStream();
    const AVRational microseconds{1, 1000000};
    TimestampContinuity continuity(*context_, video->index);
    PacketPtr packet = MakePacket();
    std::optional<std::int64_t> end_us;
    while (packet && av_read_frame(context_.get(), packet.get()) >= 0) {
        continuity.Adjust(*packet);
        const std::int64_t stamp = packet->pts != AV_NOPTS_VALUE ? packet->pts : packet->dts;
        if (packet->stream_index == video->index && stamp != AV_NOPTS_VALUE) {
            const std::int64_t packetEnd_us =
                ToPosition_us(stamp, video->time_base) +
                av_rescale_q(std::max<std::int64_t>(0, packet->duration), video->time_base, microseconds);
            end_us = std::max(end_us.value_or(0), packetEnd_us);
        }
        av_packet_unref(packet.get());
    }
    SeekToStart();
    if (end_us && *end_us > 0)
        return end_us;
    return std::nullopt;
}

int InputFile::SeekToKeyFrameBefore(std::int64_t position_us)
{
    AVStream* video = VideoStream();
    // Rounded down: a time just before a key frame must not round up onto
    // it, or the frames before it are never decoded.
    const std::int64_t target = av_rescale_q_rnd(std::max<std::int64_t>(0, position_us) + origin_us_,
                                                 AVRational{1, 1000000}, video->time_base, AV_ROUND_DOWN);
    int result = avformat_seek_file(context_.get(), video->index, INT64_MIN, target, target, 0);
    if (result < 0)
        result = av_seek_frame(context_.get(), video->index, target, AVSEEK_FLAG_BACKWARD);
    if (continuity_)
        continuity_->Reset();
    return result;
}

int InputFile::SeekToStart()
{
    int result = SeekToKeyFrameBefore(0);
    if (result < 0)
        result = av_seek_frame(context_.get(), -1, 0, AVSEEK_FLAG_BYTE);
    if (continuity_)
        continuity_->Reset();
    return result;
}

int InputFile::ReadPacket(AVPacket* packet)
{
    const int result = av_read_frame(context_.get(), packet);
    if (result >= 0 && continuity_)
        continuity_->Adjust(*packet);
    return result;
}

} // namespace media
