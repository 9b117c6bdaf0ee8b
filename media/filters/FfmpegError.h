// FFmpeg's own text for an AVERROR code.
#pragma once

#include <string>

namespace media {

// The text av_strerror gives for `errorCode`, e.g. "Invalid argument".
std::string FfmpegErrorText(int errorCode);

} // namespace media
