// Reading conversion results back with independent tools: ffprobe for the
// container and its streams, ffmpeg for single pictures.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QJsonObject>
#include <QString>

namespace converttest {

// What ffprobe tells of a file.
struct Probed {
    QString error;          // empty when ffprobe read the file
    QString container;      // format_name, e.g. "flv", "mov,mp4,m4a,3gp,3g2,mj2", "avi"
    double duration_s = 0;
    QJsonObject video;      // the first video stream (empty when none)
    QJsonObject audio;      // the first audio stream (empty when none)
    int videoPackets = 0;
    int keyFrames = 0;
};

Probed Probe(const QString& path);

// The first picture of `path` (ffmpeg's decoding), or the picture with the
// given index.
QImage Picture(const QString& path, int index = 0);

// The luma samples of picture `index` of `path` as stored (limited range
// left as it is), width × height bytes.
QByteArray Luma(const QString& path, int width, int height, int index = 0);

// The loudest sample of the sound of `path`, dB below full scale (volumedetect).
double MaxVolume_dB(const QString& path);

} // namespace converttest
