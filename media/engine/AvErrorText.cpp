/*
 * Returns libavutil's message for an error code, or "error N" when av_strerror knows none.
 */
#include "media/engine/AvErrorText.h"

extern "C" {
#include <libavutil/error.h>
}

namespace media {

std::string AvErrorText(int errorCode)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(errorCode, text, sizeof text) < 0)
        return "error " + std::to_string(errorCode);
    return text;
}

} // namespace media
