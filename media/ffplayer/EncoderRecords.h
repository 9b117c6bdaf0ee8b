#pragma once

#include <QMetaType>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <limits>

namespace media {

// The time that means "not set" in the option records, in microseconds.
inline constexpr qint64 kNoTime = std::numeric_limits<qint64>::min();

// What a conversion task reads from. Numbers −1 and kNoTime mean "not set".
struct TInputOptions {
    QString FileName;
    QString ForceFormat;      // demuxer name; empty: guessed from the file
    qint64 TimeStart = kNoTime; // µs into the input where the output begins
    int ProgramID = -1;
    QString ExtOptions;       // demuxer options, "name=value" lines joined by "<CRLF>"
    // True: the picture as stored; false: turned and stretched to square
    // pixels as a player shows it (what reclip's crop fields measure).
    bool KeepCodedPicture = false;
    int Tag = -1;
    void* Data = nullptr;
};

// Facts written into the output file.
struct TOutputInfo {
    qint64 TimeStamp = kNoTime; // creation time, µs since 1970; kNoTime or 0: none written
};

// What a conversion task writes. Numbers −1, empty texts and kNoTime mean
// "as the source, or the encoder's nearest supported value"; switches are off.
struct TOutputOptions {
    QString FileName;
    QString FileExt;
    QString AudioCodec;       // FFmpeg encoder name
    QString AudioPreset;
    bool DisableAudio = false;
    int AudioVolume = -1;     // 256 = unchanged
    int AudioChannels = -1;
    int AudioSampleRate = -1; // Hz
    int AudioBitrate = -1;    // bit/s
    int AudioSyncMethod = -1;
    QString VideoCodec;       // FFmpeg encoder name
    QString VideoPreset;      // "libx264-default" is the one preset known
    bool DisableVideo = false;
    QString FrameRate;        // frames per second, as text ("30", "29.97", "30000/1001")
    QString FrameSize;        // "WxH"
    QString FrameAspectRatio;
    int VideoBitrate = -1;    // bit/s
    int VideoMaxRate = -1;
    int VideoMinRate = -1;
    int VideoBitRateTolerance = -1;
    int VideoBufSize = -1;
    int VideoSyncMethod = -1;
    QString VideoFilters;     // filter chain text
    QString VideoLanguage;
    QString VideoTag;         // four-character codec tag
    QString SubtitleCodec;
    QString SubtitlePreset;
    bool DisableSubtitle = false;
    QString SubtitleLanguage;
    qint64 TimeStart = kNoTime;
    qint64 TimeLength = kNoTime; // µs of input converted; kNoTime: to the end
    bool Join = false;
    QString ExtOptions;       // "name=value" lines joined by "<CRLF>"
    TOutputInfo Info;
};

// Reset a record to the defaults above.
inline void InitInputOptions(TInputOptions& options) { options = TInputOptions{}; }
inline void InitOutputOptions(TOutputOptions& options) { options = TOutputOptions{}; }

// A task's progress, sent at least every 250 ms while it runs and once at its end.
struct TProgressInfo {
    int TaskIndex = -1;
    int FileIndex = 0;
    qint64 FrameNumber = 0;   // video frames written
    int FPS = 0;              // frames written per second of wall time
    float Quality = 0;        // the video encoder's last quantiser, 0 when unknown
    double BitRate = 0;       // kbit/s of the output so far
    qint64 CurrentSize = 0;   // bytes written
    qint64 CurrentDuration = 0; // µs of input converted since the task's start time
    qint64 TotalDuration = 0; // µs the task converts when it runs to its end
};

// The end of a task.
struct TTerminateInfo {
    int TaskIndex = -1;
    bool Finished = false;    // ran to its end (not stopped, no failure)
    bool Exception = false;   // failed; ExceptionMsg says why
    QString ExceptionMsg;
};

} // namespace media

Q_DECLARE_METATYPE(media::TProgressInfo)
Q_DECLARE_METATYPE(media::TTerminateInfo)
