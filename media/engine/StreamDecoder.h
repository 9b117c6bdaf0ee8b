#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "media/filters/FfmpegHandles.h"

namespace media {

// The most pixels a decoded picture may have: a larger one is refused by the
// decoder before memory is given to it (a 16000 x 16000 still would take a
// gigabyte per copy).
inline constexpr std::int64_t kMaxDecodedPixels = std::int64_t{8192} * 8192;

// A decoder for one stream. Video decodes on several threads at once (frame
// and slice threads); the calls themselves come from one thread.
class StreamDecoder {
public:
    // On failure returns nullptr with a one-line reason in `error` that
    // starts in lower case, for the caller to put after the file's name.
    static std::unique_ptr<StreamDecoder> Open(const AVStream* stream, std::string& error);

    // avcodec_send_packet; nullptr starts draining.
    int Send(const AVPacket* packet);
    // avcodec_receive_frame.
    int Receive(AVFrame* frame);
    // Drops everything buffered (after a seek, or after draining).
    void Flush();

    AVCodecContext* Context() const { return context_.get(); }

private:
    CodecContextPtr context_;
};

} // namespace media
