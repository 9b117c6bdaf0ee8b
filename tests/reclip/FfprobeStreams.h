/*
 * Runs the ffprobe command on a file and gathers the first video stream's codec, size, duration
 * and decoded frame count, and the first audio stream's codec, sample rate and channel count, into
 * one ProbedFile. A failed run returns only an error text built from ffprobe's stderr.
 */
#pragma once

// What `ffprobe` reads from a video file: the first video and the first
// sound stream.

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace reciptest {

// Fields stay 0 or empty when the file has no stream of that kind or ffprobe left the entry out.
struct ProbedFile {
    QString videoCodec;
    int width = 0;
    int height = 0;
    double videoDuration_s = 0;
    int videoFrames = 0;
    QString audioCodec;
    int sampleRate = 0;
    int channels = 0;
    QString error; // empty when ffprobe read the file
};

inline ProbedFile ProbeFile(const QString& path)
{
    QProcess ffprobe;
    // -count_frames makes ffprobe decode the whole stream to fill nb_read_frames, so the frame
    // count is a real count, at the cost of a slower probe.
    ffprobe.start("ffprobe", {"-v", "error", "-count_frames", "-show_entries",
                              "stream=codec_type,codec_name,width,height,sample_rate,channels,duration,nb_read_frames",
                              "-of", "json", path});
    ProbedFile probed;
    // A timeout after 120000 ms, a crash or a nonzero exit code all become an error carrying
    // ffprobe's stderr.
    if (!ffprobe.waitForFinished(120000) || ffprobe.exitStatus() != QProcess::NormalExit || ffprobe.exitCode() != 0) {
        probed.error = "ffprobe failed: " + QString::fromLocal8Bit(ffprobe.readAllStandardError());
        return probed;
    }
    // Output that is not JSON gives an empty array, so the result has empty codecs but no error
    // text.
    const QJsonArray streams = QJsonDocument::fromJson(ffprobe.readAllStandardOutput())["streams"].toArray();
    for (const QJsonValue& value : streams) {
        const QJsonObject stream = value.toObject();
        // The isEmpty checks keep the first stream of each kind; later ones are skipped.
        if (stream["codec_type"] == "video" && probed.videoCodec.isEmpty()) {
            probed.videoCodec = stream["codec_name"].toString();
            probed.width = stream["width"].toInt();
            probed.height = stream["height"].toInt();
            // ffprobe writes duration, nb_read_frames and sample_rate as JSON strings, hence
            // toString before converting; width, height and channels are numbers.
            probed.videoDuration_s = stream["duration"].toString().toDouble();
            probed.videoFrames = stream["nb_read_frames"].toString().toInt();
        } else if (stream["codec_type"] == "audio" && probed.audioCodec.isEmpty()) {
            probed.audioCodec = stream["codec_name"].toString();
            probed.sampleRate = stream["sample_rate"].toString().toInt();
            probed.channels = stream["channels"].toInt();
        }
    }
    return probed;
}

} // namespace reciptest
