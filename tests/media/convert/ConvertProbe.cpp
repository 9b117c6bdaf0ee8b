#include "ConvertProbe.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

#include "MediaClip.h"

namespace converttest {

namespace {

QByteArray RunTool(const QString& tool, const QStringList& arguments, QString& error)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForFinished(60000) || process.exitCode() != 0) {
        error = tool + " failed: " + QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
        return {};
    }
    return process.readAllStandardOutput();
}

} // namespace

Probed Probe(const QString& path)
{
    Probed probed;
    const QByteArray json = RunTool("ffprobe",
                                    {"-v", "error", "-count_packets", "-show_streams", "-show_format", "-of",
                                     "json", path},
                                    probed.error);
    if (!probed.error.isEmpty())
        return probed;
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    probed.container = root["format"].toObject()["format_name"].toString();
    probed.duration_s = root["format"].toObject()["duration"].toString().toDouble();
    for (const QJsonValue& value : root["streams"].toArray()) {
        const QJsonObject stream = value.toObject();
        if (stream["codec_type"] == "video" && probed.video.isEmpty())
            probed.video = stream;
        if (stream["codec_type"] == "audio" && probed.audio.isEmpty())
            probed.audio = stream;
    }
    probed.videoPackets = probed.video["nb_read_packets"].toString().toInt();
    QString ignored;
    const QByteArray keys = RunTool("ffprobe",
                                    {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=flags", "-of",
                                     "csv=p=0", path},
                                    ignored);
    for (const QByteArray& line : keys.split('\n'))
        if (line.startsWith('K'))
            ++probed.keyFrames;
    return probed;
}

QImage Picture(const QString& path, int index)
{
    QTemporaryDir dir;
    const QString png = dir.filePath("picture.png");
    const QString error = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-i", path, "-vf",
                                                  QString("select=eq(n\\,%1)").arg(index), "-frames:v", "1",
                                                  "-fps_mode", "passthrough", png});
    return error.isEmpty() ? QImage(png) : QImage();
}

QByteArray Luma(const QString& path, int width, int height, int index)
{
    QTemporaryDir dir;
    const QString raw = dir.filePath("picture.yuv");
    const QString error = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-i", path, "-vf",
                                                  QString("select=eq(n\\,%1)").arg(index), "-frames:v", "1",
                                                  "-fps_mode", "passthrough", "-f", "rawvideo", "-pix_fmt", "yuv420p",
                                                  raw});
    QFile file(raw);
    if (!error.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    // The samples as stored: the Y plane leads the planar picture.
    const QByteArray bytes = file.readAll();
    return bytes.size() >= width * height ? bytes.left(width * height) : QByteArray();
}

double MaxVolume_dB(const QString& path)
{
    QProcess process;
    process.start("ffmpeg", {"-hide_banner", "-i", path, "-vn", "-af", "volumedetect", "-f", "null", "-"});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return 1000;
    const QString log = QString::fromLocal8Bit(process.readAllStandardError());
    const int at = log.indexOf("max_volume:");
    return at < 0 ? 1000 : log.mid(at + 11).section(' ', 1, 1).toDouble();
}

} // namespace converttest
