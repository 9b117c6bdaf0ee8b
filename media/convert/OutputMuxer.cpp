#include "media/convert/OutputMuxer.h"

#include <cstdio>
#include <ctime>
#include <filesystem>

#include "media/engine/FileNameOf.h"
#include "media/filters/FfmpegError.h"

extern "C" {
#include <libavutil/opt.h>
}

namespace media {

namespace {

std::string FolderOf(const std::string& path)
{
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    return folder.empty() ? std::string(".") : folder.string();
}

// Why the output file cannot be created, in words that say what to change.
std::string CreateFailureReason(const std::string& path, int errorCode)
{
    std::error_code ec;
    const std::string folder = FolderOf(path);
    if (std::filesystem::exists(folder, ec) && !std::filesystem::is_directory(folder, ec))
        return "The output folder \"" + folder + "\" is a file, not a folder";
    if (!std::filesystem::is_directory(folder, ec))
        return "The output folder \"" + folder + "\" does not exist";
    if (errorCode == AVERROR(EACCES) || errorCode == AVERROR(EROFS) || errorCode == AVERROR(EPERM))
        return "Cannot write into the output folder \"" + folder + "\": " + FfmpegErrorText(errorCode);
    return "Cannot create the output file \"" + path + "\": " + FfmpegErrorText(errorCode);
}

// Why the container refused its streams, with what they are; FFmpeg's own
// code alone ("Function not implemented") does not say which setting to change.
std::string HeaderFailureReason(const std::string& container, const AVCodecContext* video,
                                const AVCodecContext* audio, int errorCode)
{
    if (audio && container == "flv") {
        const int rate = audio->sample_rate;
        if (rate != 11025 && rate != 22050 && rate != 44100)
            return "The flv container refuses sound at " + std::to_string(rate) +
                   " Hz: FLV takes 11025, 22050 or 44100 Hz";
    }
    std::string streams = "video " + std::to_string(video->width) + "x" + std::to_string(video->height) + " " +
                          video->codec->name;
    if (audio)
        streams += ", sound " + std::to_string(audio->sample_rate) + " Hz " +
                   std::to_string(audio->ch_layout.nb_channels) + " channels " + audio->codec->name;
    return "The " + container + " container refuses these streams (" + streams + "): " + FfmpegErrorText(errorCode);
}

// "2024-05-01T10:20:30.000000Z" for µs since 1970.
std::string CreationTimeText(std::int64_t time_us)
{
    const std::time_t seconds = static_cast<std::time_t>(time_us / 1000000);
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[40];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &parts);
    char full[64];
    std::snprintf(full, sizeof full, "%s.%06dZ", text, static_cast<int>(time_us % 1000000));
    return full;
}

} // namespace

OutputMuxer::~OutputMuxer() { Close(); }

bool OutputMuxer::Create(const OutputPlan& plan, std::string& error)
{
    fileName_ = plan.fileName;
    const int made = avformat_alloc_output_context2(&context_, plan.format, nullptr, plan.fileName.c_str());
    if (made < 0 || !context_) {
        error = "Cannot set up the " + std::string(plan.format->name) + " container: " + FfmpegErrorText(made);
        return false;
    }
    return true;
}

bool OutputMuxer::NeedsGlobalHeader() const { return context_ && (context_->oformat->flags & AVFMT_GLOBALHEADER); }

bool OutputMuxer::Begin(const OutputPlan& plan, const AVCodecContext* video, const AVCodecContext* audio,
                        Target target, std::string& error, const std::string& writePath,
                        const std::atomic<bool>* cancel)
{
    target_ = target;
    const AVCodecContext* encoders[] = {video, audio};
    for (const AVCodecContext* encoder : encoders) {
        if (!encoder)
            continue;
        AVStream* stream = avformat_new_stream(context_, nullptr);
        if (!stream || avcodec_parameters_from_context(stream->codecpar, encoder) < 0) {
            error = "Out of memory";
            return false;
        }
        stream->time_base = encoder->time_base;
        if (encoder == video) {
            stream->avg_frame_rate = encoder->framerate;
            stream->r_frame_rate = encoder->framerate;
            stream->sample_aspect_ratio = encoder->sample_aspect_ratio;
            if (!plan.video.language.empty())
                av_dict_set(&stream->metadata, "language", plan.video.language.c_str(), 0);
            video_ = stream;
        } else {
            audio_ = stream;
        }
    }
    if (plan.creationTime_us > 0)
        av_dict_set(&context_->metadata, "creation_time", CreationTimeText(plan.creationTime_us).c_str(), 0);
    for (const ExtOption& option : plan.muxerOptions) {
        const int set = av_opt_set(context_, option.first.c_str(), option.second.c_str(), AV_OPT_SEARCH_CHILDREN);
        if (set < 0) {
            error = "The " + std::string(context_->oformat->name) + " container refuses the value \"" +
                    option.second + "\" of its option \"" + option.first + "\": " + FfmpegErrorText(set);
            return false;
        }
    }
    if (!(context_->oformat->flags & AVFMT_NOFILE)) {
        if (target == Target::File && writePath.empty()) {
            error = "No temporary file was given for \"" + plan.fileName + "\"";
            return false;
        }
        // Muxers that go over the file again (MP4's faststart) open it by
        // this name.
        if (target == Target::File) {
            av_freep(&context_->url);
            context_->url = av_strdup(writePath.c_str());
            if (!context_->url) {
                error = "Out of memory";
                return false;
            }
        }
        // Only the open may be cut short: once the file is open, a stopped
        // task still writes what it has and its trailer.
        openInterrupt_.cancel = cancel;
        openInterrupt_.opening.store(true);
        const AVIOInterruptCB interrupt{&OpenInterrupt::Callback, &openInterrupt_};
        const int opened = target == Target::Memory
                               ? avio_open_dyn_buf(&context_->pb)
                               : avio_open2(&context_->pb, writePath.c_str(), AVIO_FLAG_WRITE, &interrupt, nullptr);
        openInterrupt_.opening.store(false);
        if (opened < 0) {
            error = CreateFailureReason(plan.fileName, opened);
            return false;
        }
    }
    const int written = avformat_write_header(context_, nullptr);
    if (written < 0) {
        error = HeaderFailureReason(context_->oformat->name, video, audio, written);
        if (plan.video.codecTag != 0) {
            char tag[AV_FOURCC_MAX_STRING_SIZE] = {};
            error += std::string(" (does it take the video tag \"") +
                     av_fourcc_make_string(tag, plan.video.codecTag) + "\" for " + video->codec->name + "?)";
        }
        return false;
    }
    headerWritten_ = true;
    return true;
}

bool OutputMuxer::Write(AVPacket* packet, bool audio, AVRational encoderTimeBase, std::string& error)
{
    AVStream* stream = audio ? audio_ : video_;
    packet->stream_index = stream->index;
    av_packet_rescale_ts(packet, encoderTimeBase, stream->time_base);
    const int written = av_interleaved_write_frame(context_, packet);
    if (written < 0) {
        error = "Cannot write \"" + FileNameOf(fileName_) + "\": " + FfmpegErrorText(written);
        return false;
    }
    return true;
}

bool OutputMuxer::Finish(std::string& error)
{
    bool ok = true;
    if (headerWritten_) {
        const int written = av_write_trailer(context_);
        headerWritten_ = false;
        if (written < 0) {
            error = "Cannot finish \"" + FileNameOf(fileName_) + "\": " + FfmpegErrorText(written);
            ok = false;
        }
    }
    if (context_ && context_->pb && context_->pb->error < 0 && ok) {
        error = "Cannot write \"" + FileNameOf(fileName_) + "\": " + FfmpegErrorText(context_->pb->error);
        ok = false;
    }
    Close();
    return ok;
}

std::int64_t OutputMuxer::BytesWritten() const
{
    return context_ && context_->pb ? avio_tell(context_->pb) : 0;
}

AVRational OutputMuxer::StreamTimeBase(bool audio) const
{
    const AVStream* stream = audio ? audio_ : video_;
    return stream ? stream->time_base : AVRational{1, 1000000};
}

void OutputMuxer::Close()
{
    if (!context_)
        return;
    if (context_->pb && !(context_->oformat->flags & AVFMT_NOFILE)) {
        if (target_ == Target::Memory) {
            std::uint8_t* buffer = nullptr;
            avio_close_dyn_buf(context_->pb, &buffer);
            av_free(buffer);
            context_->pb = nullptr;
        } else {
            avio_closep(&context_->pb);
        }
    }
    avformat_free_context(context_);
    context_ = nullptr;
}

} // namespace media
