// media-convert on inputs and outputs that go wrong: whatever happens, a
// good file already at the output path stays as it was and no temporary file
// is left beside it; a run that converts no picture is a failure; and what
// is convertible is converted whole.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "ConvertProbe.h"
#include "MediaClip.h"

using testsupport::ClipOptions;

namespace {

constexpr int kRunTimeout_ms = 180000;

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs `program` with `arguments` (the tool itself, or a shell that sets
// something up and runs it).
ToolRun Execute(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    if (!process.waitForFinished(kRunTimeout_ms)) {
        process.kill();
        process.waitForFinished();
        run.err = "did not finish";
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The temporary files a run may have left in `folder`.
QStringList Leftovers(const QString& folder)
{
    return QDir(folder).entryList({"*.part-*"}, QDir::Files | QDir::Hidden | QDir::System);
}

} // namespace

class MediaConvertOutcomeTest : public QObject {
    Q_OBJECT

private:
    QString Clip(const QString& name, const ClipOptions& options)
    {
        return testsupport::ClipAt(clips_.filePath(name), options);
    }

    // Every picture's header chunk renamed: the container reads, no
    // picture decodes, and that is found only once the output is open.
    QString UndecodableClip()
    {
        const QString path = clips_.filePath("undecodable.mkv");
        if (QFile::exists(path))
            return path;
        ClipOptions options;
        options.videoCodec = "png";
        options.pixelFormat = "rgb24";
        options.seconds = 3;
        QByteArray bytes = ReadAll(Clip("png.mkv", options));
        bytes.replace("IHDR", "IHDX");
        WriteAll(path, bytes);
        return path;
    }

    // A raw video header claiming 16000 × 16000 pictures, with 1 KB of data.
    QString HugeHeaderClip()
    {
        const QString path = clips_.filePath("huge.y4m");
        if (!QFile::exists(path))
            WriteAll(path, QByteArray("YUV4MPEG2 W16000 H16000 F25:1 Ip A1:1 C420jpeg\nFRAME\n") + QByteArray(1024, 'x'));
        return path;
    }

    // Ten hours of a still: one picture every 100 s.
    QString StillClip()
    {
        const QString path = clips_.filePath("still.mkv");
        if (!QFile::exists(path)) {
            const QString error = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                                          "-i", "nullsrc=s=64x48:r=0.01:d=36000," +
                                                                    testsupport::FrameIndexPattern(),
                                                          "-c:v", "ffv1", path});
            if (!error.isEmpty())
                qWarning("%s", qPrintable(error));
        }
        return path;
    }

    // Pictures of noise, which no encoder makes small.
    QString NoisyClip()
    {
        const QString path = clips_.filePath("noisy.mkv");
        if (!QFile::exists(path)) {
            const QString error = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi",
                                                          "-i", "testsrc2=s=320x240:d=2,noise=alls=100:allf=t",
                                                          "-c:v", "ffv1", path});
            if (!error.isEmpty())
                qWarning("%s", qPrintable(error));
        }
        return path;
    }

    QString Input(const QString& kind)
    {
        if (kind == "noisy")
            return NoisyClip();
        if (kind == "undecodable")
            return UndecodableClip();
        if (kind == "huge header")
            return HugeHeaderClip();
        ClipOptions options;
        options.width = 320;
        options.height = 240;
        options.sound = true;
        return Clip("plain.mp4", options);
    }

    QTemporaryDir clips_;
    const QString tool_ = QStringLiteral(MEDIA_CONVERT_PATH);
    const QByteArray earlier_ = QByteArray("FLV and the rest of an earlier good conversion ").repeated(200);

private slots:
    void initTestCase() { QVERIFY(clips_.isValid()); }

    void earlierOutputStays_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("limit");
        QTest::addColumn<QString>("reason");

        QTest::newRow("a full disk") << "noisy" << QStringList{"--vbitrate", "4000000"} << "disk"
                                     << "No space left on device";
        QTest::newRow("a file-size limit") << "noisy" << QStringList{"--vbitrate", "4000000"} << "ulimit"
                                           << "File too large";
        QTest::newRow("pictures found undecodable after the output was opened")
            << "undecodable" << QStringList{} << "" << "cannot be decoded";
        QTest::newRow("filters that select no picture") << "plain" << QStringList{"--filters", "select=0"} << ""
                                                        << "No picture";
        QTest::newRow("a trim that ends before the first picture")
            << "plain" << QStringList{"--filters", "trim=end_frame=0"} << "" << "No picture";
        QTest::newRow("a huge picture size with almost no data") << "huge header" << QStringList{} << "" << "";
    }

    // A run that fails, wherever it fails, exits 2 with its reason on one
    // line and leaves the folder as it was: the earlier output byte for byte,
    // no temporary file.
    void earlierOutputStays()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, options);
        QFETCH(QString, limit);
        QFETCH(QString, reason);

        QTemporaryDir place;
        QVERIFY(place.isValid());
        const QString out = place.filePath("out.flv");
        const QString earlier = clips_.filePath("earlier.flv");
        QVERIFY(WriteAll(earlier, earlier_));
        const QStringList arguments = QStringList{Input(input), out, "--vcodec", "flv"} + options;

        ToolRun run;
        QStringList listing;
        if (limit == "disk") {
            // A small file system of its own, mounted for this run only; the
            // earlier output is copied onto it first and back out after.
            const QString after = clips_.filePath("after.flv");
            QFile::remove(after);
            const QString script = "mount -t tmpfs -o size=64k tmpfs \"$1\" || exit 97; cp \"$2\" \"$1/out.flv\"; "
                                   "folder=$1; after=$3; shift 3; \"$@\"; status=$?; "
                                   "cp \"$folder/out.flv\" \"$after\"; ls -A \"$folder\" >&2; exit $status";
            run = Execute("unshare", QStringList{"-rm", "sh", "-c", script, "sh", place.path(), earlier, after, tool_} +
                                         arguments);
            if (run.exitCode == 97 || run.exitCode == 1)
                QSKIP(qPrintable("no file system of our own here: " + run.err));
            QCOMPARE(ReadAll(after), earlier_);
            QVERIFY2(!run.err.contains(".part-"), qPrintable(run.err));
        } else {
            QVERIFY(WriteAll(out, earlier_));
            if (limit == "ulimit")
                run = Execute("sh", QStringList{"-c", "ulimit -f 64 && exec \"$0\" \"$@\"", tool_} + arguments);
            else
                run = Execute(tool_, arguments);
            QCOMPARE(ReadAll(out), earlier_);
            QCOMPARE(Leftovers(place.path()), QStringList());
        }
        QCOMPARE(run.exitCode, 2);
        const QString message = run.err.split('\n', Qt::SkipEmptyParts).value(0);
        QVERIFY2(message.startsWith("media-convert: "), qPrintable(run.err));
        QVERIFY2(message.contains(reason), qPrintable(message));
    }

    // What can be converted is, whole: a still trimmed to 2 s inside one
    // picture's span gives that picture, as the ffmpeg command does; a length
    // reaching past the largest time there is converts the rest of the clip.
    // The result takes the earlier output's place.
    void convertsWhatThereIs_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("frames");
        QTest::addColumn<int>("firstIndex");

        QTest::newRow("a still trimmed inside one picture")
            << "still" << QStringList{"--start", "150000000", "--length", "2000000", "--vcodec", "ffv1"} << 1 << 1;
        QTest::newRow("the largest length there is")
            << "plain" << QStringList{"--start", "1000000", "--length", "9223372036854775807", "--vcodec", "ffv1"}
            << 25 << 25;
    }

    void convertsWhatThereIs()
    {
        QFETCH(QString, input);
        QFETCH(QStringList, options);
        QFETCH(int, frames);
        QFETCH(int, firstIndex);

        QTemporaryDir place;
        QVERIFY(place.isValid());
        const QString out = place.filePath("out.mkv");
        QVERIFY(WriteAll(out, earlier_));
        const ToolRun run = Execute(tool_, QStringList{input == "still" ? StillClip() : Input(input), out} + options);
        QVERIFY2(run.exitCode == 0, qPrintable(run.err));
        QVERIFY2(run.out.contains(QString("frames=%1 ").arg(frames)), qPrintable(run.out));
        QCOMPARE(converttest::Probe(out).videoPackets, frames);
        QCOMPARE(testsupport::ReadFrameIndex(converttest::Picture(out, 0)), firstIndex);
        QCOMPARE(Leftovers(place.path()), QStringList());
    }
};

QTEST_GUILESS_MAIN(MediaConvertOutcomeTest)
#include "MediaConvertOutcomeTest.moc"
