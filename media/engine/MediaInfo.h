#pragma once

#include <cstdint>
#include <string>

namespace media {

// What an opened file tells about its first video stream and its sound.
struct MediaInfo {
    std::int64_t duration_us = 0;  // length of the first video stream
    int width = 0;                 // picture size as shown: square pixels, upright
    int height = 0;
    int codedWidth = 0;            // picture size as stored in the stream
    int codedHeight = 0;
    int sampleAspectNum = 1;       // shape of a stored pixel
    int sampleAspectDen = 1;
    int rotation_deg = 0;          // clockwise turn applied for showing: 0, 90, 180, 270
    bool mirrored = false;         // mirrored left to right after the turn
    double frameRate = 0.0;        // frames per second, 0 when unknown
    bool hasAudio = false;
    std::string videoCodec;
};

} // namespace media
