// Small video files made at test time with the `ffmpeg` command. Every
// picture carries its own frame index as a pattern (FrameIndexPattern), so a
// test can tell exactly which frame a player shows.
#pragma once

#include <QImage>
#include <QString>

namespace testsupport {

struct ClipOptions {
    int width = 160;
    int height = 120;
    int fps = 25;
    double seconds = 2.0;
    bool sound = false;          // a 440 Hz tone as long as the picture
    bool soundOnly = false;      // no picture at all (an .m4a-like file)
    QString sampleAspect;        // e.g. "4/3": stored pixels are that wide
    int rotation_deg = 0;        // display matrix turning the picture counter-clockwise
    int keyframeInterval = 0;    // frames between key frames; 0: the encoder's choice
    QString videoCodec = "libx264";
    QString encoderPreset = "ultrafast";  // libx264: "veryfast" and slower use B-frames
    QString pixelFormat = "yuv420p";
    bool moovAtFront = false;    // MP4 index before the data ("faststart")
};

// Writes a clip to `path` (the container follows the extension). Returns an
// empty text on success, else the reason (ffmpeg's own message included).
QString MakeClip(const QString& path, const ClipOptions& options);

// The clip at `path`, made with `options` unless a file is there already;
// ffmpeg's reason goes out as a test warning when making it fails.
QString ClipAt(const QString& path, const ClipOptions& options);

// The ffmpeg filter that paints the pattern of frame N: two rows of eight
// cells, cell (column c, row r) white when bit 8r + c of N is set, else black.
QString FrameIndexPattern();

// Reads the frame index from a picture painted with FrameIndexPattern,
// however it was scaled. -1 when a cell is neither clearly white nor black.
int ReadFrameIndex(const QImage& picture);

// The index of the frame whose time span contains `time_ms` in a clip of
// `fps` frames per second starting at 0 (clamped to [0, frameCount - 1]).
int FrameIndexAt(qint64 time_ms, int fps, int frameCount);

// Runs `ffmpeg` with `arguments`; empty text on success, else its message.
QString RunFfmpeg(const QStringList& arguments);

} // namespace testsupport
