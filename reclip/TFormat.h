#pragma once

#include <QString>

#include <vector>

namespace reclip {

// One output profile of Formats.dat. Every field is text; numbers are
// converted where they are used. The chosen-value fields (VideoCodecName,
// Width, Height, FrameRate, VideoBitRate, AudioCodecName, SampleRate,
// AudioBitRate, Channel) start as the profile's defaults and take the
// user's choices at every conversion start.
struct TFormat {
    QString FormatExt;      // output extension with its dot, ".flv"
    QString Title;          // name shown in the profile list
    QString Description;
    QString Resolutions;    // "W*H" items separated by ","
    QString FrameRates;     // choice lists: "value$label" items separated by ","
    QString VideoBitRates;
    QString AudioBitRates;
    QString SampleRates;
    QString Channels;
    QString VideoCodecs;
    QString AudioCodecs;
    QString VideoCodecName; // FFmpeg encoder name
    QString Width;          // pixels
    QString Height;         // pixels
    QString KeepOriFrameRate;
    QString FrameRate;      // thousandths of a frame per second
    QString VideoBitRate;   // bit/s
    QString AudioCodecName; // FFmpeg encoder name
    QString SampleRate;     // Hz
    QString AudioBitRate;   // bit/s
    QString Channel;        // channel count
    QString ExtraParam;     // name=value option lines joined by "<CRLF>"
};

using TFormats = std::vector<TFormat>;

} // namespace reclip
