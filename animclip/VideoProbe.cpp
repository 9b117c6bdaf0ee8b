/*
 * Opens a video file with the media engine to fill a ProbedVideo with its size and duration, plus
 * the engine's error text or a missing-size reason when it cannot be used.
 */
#include "animclip/VideoProbe.h"

#include "media/engine/InputFile.h"

#include <string>

namespace animclip {

ProbedVideo ProbeVideo(const QString& path)
{
    ProbedVideo probed;
    std::string error;
    const std::unique_ptr<media::InputFile> file = media::InputFile::Open(path.toStdString(), nullptr, error);
    if (!file) {
        probed.reason = QString::fromStdString(error);
        return probed;
    }
    const media::MediaInfo& info = file->Info();
    probed.width = info.width;
    probed.height = info.height;
    // Microseconds to milliseconds, rounded half up: 1 234 500 µs gives 1235 ms. Size and duration
    // are filled in even when the picture size then makes the file unusable.
    probed.duration_ms = static_cast<int>((info.duration_us + 500) / 1000);
    if (info.width <= 0 || info.height <= 0) {
        probed.reason = QStringLiteral("The video has no picture size");
        return probed;
    }
    probed.usable = true;
    return probed;
}

} // namespace animclip
