#pragma once

#include <string>

namespace media {

// FFmpeg's own text for an error code (av_strerror), e.g.
// "Invalid data found when processing input".
std::string AvErrorText(int errorCode);

} // namespace media
