#pragma once

#include <QString>

namespace animclip {

// What a video file tells before the player is handed it: whether it can be
// shown at all, and if not, why.
struct ProbedVideo {
    bool usable = false;
    QString reason; // why it cannot be shown; empty when usable
    int duration_ms = 0;
    int width = 0;
    int height = 0;
};

// Reads the file's container and first video stream without playing it.
// A file without a picture size is not usable.
ProbedVideo ProbeVideo(const QString& path);

} // namespace animclip
