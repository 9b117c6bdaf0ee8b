// media-convert as a user runs it: settings and paths it refuses (each with
// a reason that names the cause, each leaving the folder as it was and the
// input untouched), the picture turned upright by default, and SIGINT or
// SIGTERM in the middle stopping the conversion with a playable file.
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

#include "ConvertProbe.h"
#include "MediaClip.h"

using testsupport::ClipOptions;

namespace {

constexpr int kRunTimeout_ms = 120000;

struct ToolRun {
    bool finished = false;
    bool crashed = false;
    int exitCode = -1;
    QString out;
    QString err;
};

ToolRun RunTool(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral(MEDIA_CONVERT), arguments);
    ToolRun run;
    run.finished = process.waitForFinished(kRunTimeout_ms);
    if (!run.finished) {
        process.kill();
        process.waitForFinished();
    }
    run.crashed = process.exitStatus() == QProcess::CrashExit;
    run.exitCode = process.exitCode();
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray Digest(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Every name in `folder` with its kind and, for files, the digest of its bytes.
QStringList Contents(const QString& folder)
{
    QStringList contents;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        struct stat status {};
        ::lstat(QFile::encodeName(entry.filePath()).constData(), &status);
        QString line = entry.fileName() + " " + QString::number(status.st_mode, 8);
        if (S_ISREG(status.st_mode))
            line += " " + Digest(entry.filePath()).toHex();
        contents << line;
    }
    return contents;
}

// What a refusal case puts in its folder before the run: the output path.
using Prepare = std::function<QString(const QString& folder, const QString& input)>;

Prepare NewName(const QString& name)
{
    return [name](const QString& folder, const QString&) { return QDir(folder).filePath(name); };
}

} // namespace

Q_DECLARE_METATYPE(Prepare)

class ConvertToolTest : public QObject {
    Q_OBJECT

private:
    QString Clip(const QString& name, const ClipOptions& options)
    {
        return testsupport::ClipAt(clips_.filePath(name), options);
    }

    QString Input(const QString& kind)
    {
        if (kind == "clip") {
            ClipOptions options;
            options.seconds = 2;
            options.sound = true;
            return Clip("clip.mp4", options);
        }
        if (kind == "huge picture") {
            // A small PNG that says 16000 x 16000, named as a video.
            const QString path = clips_.filePath("huge.mp4");
            if (!QFile::exists(path)) {
                const QString png = clips_.filePath("huge.png");
                const QString error = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-f",
                                                              "lavfi", "-i", "color=c=red:s=16000x16000", "-frames:v",
                                                              "1", png});
                if (!error.isEmpty() || !QFile::rename(png, path))
                    qWarning("no huge picture: %s", qPrintable(error));
            }
            return path;
        }
        if (kind == "ts cut at its start") {
            // One key frame at the start; the second half has none, nor the
            // stream's parameters.
            const QString path = clips_.filePath("cut.ts");
            if (!QFile::exists(path)) {
                ClipOptions options;
                options.seconds = 4;
                options.keyframeInterval = 250;
                QFile whole(Clip("whole.ts", options));
                QFile cut(path);
                if (whole.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly)) {
                    const QByteArray bytes = whole.readAll();
                    cut.write(bytes.mid((bytes.size() / 2) / 188 * 188 + 100));
                }
            }
            return path;
        }
        return {};
    }

    QTemporaryDir clips_;

private slots:
    void initTestCase() { QVERIFY(clips_.isValid()); }

    void refusals_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<Prepare>("output");
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("reason");

        const Prepare sameFile = [](const QString&, const QString& input) { return input; };
        const Prepare symlinkToInput = [](const QString& folder, const QString& input) {
            const QString link = QDir(folder).filePath("link.mp4");
            QFile::link(input, link);
            return link;
        };
        const Prepare hardLinkToInput = [](const QString& folder, const QString& input) {
            const QString link = QDir(folder).filePath("hard.mp4");
            ::link(QFile::encodeName(input).constData(), QFile::encodeName(link).constData());
            return link;
        };
        const Prepare fifo = [](const QString& folder, const QString&) {
            const QString path = QDir(folder).filePath("pipe.flv");
            ::mkfifo(QFile::encodeName(path).constData(), 0600);
            return path;
        };
        const Prepare folderNamedAsVideo = [](const QString& folder, const QString&) {
            QDir(folder).mkdir("folder.flv");
            return QDir(folder).filePath("folder.flv");
        };
        const Prepare device = [](const QString& folder, const QString&) {
            const QString link = QDir(folder).filePath("null.flv");
            QFile::link("/dev/null", link);
            return link;
        };
        const QString refusedFileOption = "names a file";

        QTest::newRow("output is the input") << "clip" << sameFile << QStringList{} << "is the input file itself";
        QTest::newRow("output is a link to the input")
            << "clip" << symlinkToInput << QStringList{} << "is the input file itself";
        QTest::newRow("output is a hard link to the input")
            << "clip" << hardLinkToInput << QStringList{} << "is the input file itself";
        QTest::newRow("output is a named pipe") << "clip" << fifo << QStringList{} << "named pipe";
        QTest::newRow("output is a folder") << "clip" << folderNamedAsVideo << QStringList{} << "a folder";
        QTest::newRow("output is a device") << "clip" << device << QStringList{} << "character device";
        QTest::newRow("output writes files of its own")
            << "clip" << NewName("list.m3u8") << QStringList{} << "writes files of its own";
        QTest::newRow("negative start") << "clip" << NewName("o.flv") << QStringList{"--start", "-5"}
                                        << "start time must not be negative";
        QTest::newRow("negative length") << "clip" << NewName("o.flv") << QStringList{"--length", "-1000000"}
                                         << "length to convert must not be negative";
        QTest::newRow("negative video bitrate") << "clip" << NewName("o.flv") << QStringList{"--vbitrate", "-800"}
                                                << "video bitrate -800 must not be negative";
        QTest::newRow("negative audio bitrate") << "clip" << NewName("o.flv") << QStringList{"--abitrate", "-64"}
                                                << "audio bitrate -64 must not be negative";
        QTest::newRow("x264 picture dump")
            << "clip" << NewName("o.mp4")
            << QStringList{"--vcodec", "libx264", "--options", "x264-params=dump-yuv=dump.yuv"} << "\"dump-yuv\"";
        QTest::newRow("pass log file") << "clip" << NewName("o.mp4")
                                       << QStringList{"--vcodec", "libx264", "--options", "passlogfile=pass"}
                                       << refusedFileOption;
        QTest::newRow("encoder statistics") << "clip" << NewName("o.mp4")
                                            << QStringList{"--vcodec", "libx264", "--options", "stats=stats.log"}
                                            << refusedFileOption;
        QTest::newRow("typed size 16000x16000") << "clip" << NewName("o.mp4") << QStringList{"--size", "16000x16000"}
                                                << "larger than 8192x8192";
        QTest::newRow("size 99999x99999") << "clip" << NewName("o.mp4") << QStringList{"--size", "99999x99999"}
                                          << "larger than 8192x8192";
        QTest::newRow("rate 100000 to FLV") << "clip" << NewName("o.flv") << QStringList{"--rate", "100000"}
                                            << "above 1000 frames per second";
        QTest::newRow("rate 1000000 with libx264")
            << "clip" << NewName("o.mp4") << QStringList{"--vcodec", "libx264", "--rate", "1000000"}
            << "above 1000 frames per second";
        QTest::newRow("odd size with libx264") << "clip" << NewName("o.mp4")
                                               << QStringList{"--vcodec", "libx264", "--size", "175x131"}
                                               << "needs an even width and height";
        QTest::newRow("sample rate 7 to FLV") << "clip" << NewName("o.flv") << QStringList{"--samplerate", "7"}
                                              << "sample rate 7 Hz is outside 1000 to 384000 Hz";
        QTest::newRow("sample rate FLV does not take") << "clip" << NewName("o.flv")
                                                       << QStringList{"--samplerate", "8000"}
                                                       << "FLV takes 11025, 22050 or 44100 Hz";
        QTest::newRow("input picture 16000x16000")
            << "huge picture" << NewName("o.mp4") << QStringList{} << "larger than 8192x8192";
        QTest::newRow("TS cut at its start")
            << "ts cut at its start" << NewName("o.mp4") << QStringList{} << "picture size of the video";
    }

    // Each refusal exits 2 with one line naming its cause, and leaves the
    // folder as it was: no output, no dump, no temporary file, the input
    // whole.
    void refusals()
    {
        QFETCH(QString, input);
        QFETCH(Prepare, output);
        QFETCH(QStringList, arguments);
        QFETCH(QString, reason);

        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString source = folder.filePath("in" + QFileInfo(Input(input)).fileName());
        QVERIFY(QFile::copy(Input(input), source));
        const QString target = output(folder.path(), source);
        const QStringList before = Contents(folder.path());

        const QString workingFolder = QDir::currentPath();
        QDir::setCurrent(folder.path()); // where relative names in options would land
        const ToolRun run = RunTool(QStringList{source, target} + arguments);
        QDir::setCurrent(workingFolder);
        QVERIFY2(run.finished, "media-convert did not end");
        QVERIFY(!run.crashed);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.contains(reason), qPrintable(run.err));
        QCOMPARE(run.err.count('\n'), 1);
        QCOMPARE(Contents(folder.path()), before);
    }

    void upright_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QSize>("size");
        QTest::newRow("turned upright by default") << QStringList{} << QSize(240, 320);
        QTest::newRow("coded picture kept") << QStringList{"--keep-coded"} << QSize(320, 240);
    }

    // A clip whose display matrix turns it a quarter comes out as a player
    // (and the ffmpeg command) shows it, unless asked to keep it as stored.
    void upright()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QSize, size);
        ClipOptions options;
        options.width = 320;
        options.height = 240;
        options.seconds = 1;
        options.rotation_deg = 90;
        const QString in = Clip("turned.mp4", options);
        QTemporaryDir folder;
        const QString out = folder.filePath("out.mp4");
        const ToolRun run = RunTool(QStringList{in, out, "--vcodec", "libx264"} + arguments);
        QCOMPARE(run.exitCode, 0);
        const converttest::Probed probed = converttest::Probe(out);
        QCOMPARE(QSize(probed.video["width"].toInt(), probed.video["height"].toInt()), size);
        QCOMPARE(probed.video["sample_aspect_ratio"].toString(), QString("1:1"));
    }

    void stopSignals_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<int>("exitCode");
        QTest::newRow("SIGINT") << int(SIGINT) << 130;
        QTest::newRow("SIGTERM") << int(SIGTERM) << 143;
    }

    // A signal in the middle stops the conversion as Stop does: the file is
    // closed with its trailer, shorter than the input, and the tool says so.
    void stopSignals()
    {
        QFETCH(int, signalNumber);
        QFETCH(int, exitCode);
        ClipOptions options;
        options.width = 320;
        options.height = 240;
        options.seconds = 30;
        options.sound = true;
        const QString in = Clip("long.mp4", options);
        QTemporaryDir folder;
        const QString out = folder.filePath("stopped.mp4");

        QProcess process;
        process.start(QStringLiteral(MEDIA_CONVERT), {in, out, "--vcodec", "libx264", "--acodec", "aac"});
        QVERIFY(process.waitForStarted());
        QString printed;
        // Under way: a progress line with frames written.
        QVERIFY(QTest::qWaitFor(
            [&] {
                printed += QString::fromUtf8(process.readAllStandardOutput());
                return printed.contains(QRegularExpression("progress frame=[1-9]")) ||
                       process.state() == QProcess::NotRunning;
            },
            kRunTimeout_ms));
        QVERIFY2(process.state() == QProcess::Running, "the conversion ended before it could be stopped");
        ::kill(static_cast<pid_t>(process.processId()), signalNumber);
        QVERIFY(process.waitForFinished(kRunTimeout_ms));
        printed += QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        const QStringList lines = printed.trimmed().split('\n');
        QVERIFY2(lines.last().startsWith("stopped frames="), qPrintable(lines.last()));

        const converttest::Probed probed = converttest::Probe(out);
        QCOMPARE(probed.error, QString());
        QVERIFY(probed.videoPackets > 0);
        QVERIFY2(probed.duration_s > 0 && probed.duration_s < 29.0, qPrintable(QString::number(probed.duration_s)));
    }
};

QTEST_GUILESS_MAIN(ConvertToolTest)
#include "ConvertToolTest.moc"
