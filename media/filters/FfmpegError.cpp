/*
 * Turns an AVERROR code into av_strerror's text. When av_strerror reports failure, the result is
 * "error " followed by the number.
 */
#include "media/filters/FfmpegError.h"

#include <array>

extern "C" {
#include <libavutil/error.h>
}

namespace media {

std::string FfmpegErrorText(int errorCode)
{
    // The zero-filled buffer keeps the text terminated.
    std::array<char, AV_ERROR_MAX_STRING_SIZE> text{};
    if (av_strerror(errorCode, text.data(), text.size()) < 0)
        return "error " + std::to_string(errorCode);
    return std::string(text.data());
}

} // namespace media
