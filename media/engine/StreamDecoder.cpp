/*
 * Wraps one FFmpeg decoder for a stream. Open finds the codec, copies the stream's parameters into
 * a new context, sets its time base, size limit and video threading, and opens it. Send, Receive
 * and Flush then pass straight to the matching libavcodec calls on that context.
 */
#include "media/engine/StreamDecoder.h"

#include "media/filters/FfmpegError.h"

namespace media {

std::unique_ptr<StreamDecoder> StreamDecoder::Open(const AVStream* stream, std::string& error)
{
    const AVCodecParameters* par = stream->codecpar;
    const AVCodec* codec = avcodec_find_decoder(par->codec_id);
    const char* kind = av_get_media_type_string(par->codec_type);
    // Names the stream in errors, e.g. "the video stream", or "the data stream" when FFmpeg has no
    // name for its type.
    const std::string which = std::string("the ") + (kind ? kind : "data") + " stream";
    if (!codec) {
        error = which + "'s codec is unknown or unsupported (" + avcodec_get_name(par->codec_id) + ")";
        return nullptr;
    }
    std::unique_ptr<StreamDecoder> decoder(new StreamDecoder());
    decoder->context_.reset(avcodec_alloc_context3(codec));
    AVCodecContext* context = decoder->context_.get();
    if (!context) {
        error = "Out of memory";
        return nullptr;
    }
    int result = avcodec_parameters_to_context(context, par);
    if (result >= 0) {
        // The decoder reads packet times in the stream's own time base, and refuses pictures above
        // kMaxDecodedPixels.
        context->pkt_timebase = stream->time_base;
        context->max_pixels = kMaxDecodedPixels;
        if (par->codec_type == AVMEDIA_TYPE_VIDEO) {
            context->thread_count = 0;  // one per core
            context->thread_type = FF_THREAD_FRAME | FF_THREAD_SLICE;
        }
        result = avcodec_open2(context, codec, nullptr);
    }
    // Failure of either the parameter copy or the open lands here; the unique_ptr frees the
    // half-made decoder on this and every early return.
    if (result < 0) {
        error = "cannot open the " + std::string(avcodec_get_name(par->codec_id)) + " decoder of " + which +
                ": " + FfmpegErrorText(result);
        return nullptr;
    }
    return decoder;
}

int StreamDecoder::Send(const AVPacket* packet) { return avcodec_send_packet(context_.get(), packet); }

int StreamDecoder::Receive(AVFrame* frame) { return avcodec_receive_frame(context_.get(), frame); }

void StreamDecoder::Flush() { avcodec_flush_buffers(context_.get()); }

} // namespace media
