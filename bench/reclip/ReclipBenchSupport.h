// What reclip's benches share: the window with the 720p clip open, and the
// command line that runs a job of it through media-convert.
#pragma once

#include "BenchSupport.h"
#include "ReclipWindowFixture.h"
#include "media/ffplayer/EncoderRecords.h"

#include <QString>
#include <QStringList>

#include <cstdio>

namespace bench {

// Makes the 720p clip of `seconds` in `folder` and opens it in `window`;
// the clip's path, or empty with the reason printed.
inline QString OpenBenchClip(reciptest::ReclipWindow& window, const QString& folder, int seconds)
{
    const QString clip = Make720pClip(folder, seconds);
    if (clip.isEmpty()) {
        return {};
    }
    if (!window.OpenAndWait(clip)) {
        std::fprintf(stderr, "the window did not open the clip\n");
        return {};
    }
    return clip;
}

// The command line of media-convert for a task with these records, so a
// bench runs the same job through the tool as through reclip.
inline QStringList ConvertToolArguments(const QString& source, const QString& target, const media::TInputOptions& in,
                                        const media::TOutputOptions& out)
{
    QStringList arguments{source, target};
    if (in.TimeStart != media::kNoTime) {
        arguments << "--start" << QString::number(in.TimeStart);
    }
    arguments << "--length" << QString::number(out.TimeLength) << "--vcodec" << out.VideoCodec << "--vbitrate"
              << QString::number(out.VideoBitrate) << "--rate" << out.FrameRate << "--acodec" << out.AudioCodec
              << "--abitrate" << QString::number(out.AudioBitrate) << "--samplerate"
              << QString::number(out.AudioSampleRate) << "--channels" << QString::number(out.AudioChannels)
              << "--filters" << out.VideoFilters;
    if (!out.VideoPreset.isEmpty()) {
        arguments << "--preset" << out.VideoPreset;
    }
    if (!out.VideoTag.isEmpty()) {
        arguments << "--tag" << out.VideoTag;
    }
    if (!out.ExtOptions.isEmpty()) {
        arguments << "--options" << out.ExtOptions;
    }
    return arguments;
}

} // namespace bench
