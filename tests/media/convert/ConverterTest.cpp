// reclip's converter through the media module, as reclip uses it: outputs
// read back by ffprobe and ffmpeg (containers, codecs, sizes, rates, tags,
// lengths, the picture at the start time, the filter chain's pictures), the
// events on the user-interface thread, Stop in the middle, and the refusals,
// each followed by a conversion that works.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QWidget>

#include "ConvertProbe.h"
#include "MediaClip.h"
#include "media/ffplayer/TFFEncoder.h"
#include "media/ffplayer/TFFPlayer.h"

using media::TFFEncoder;
using media::TInputOptions;
using media::TOutputOptions;
using media::TProgressInfo;
using media::TTerminateInfo;
using testsupport::ClipOptions;

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr qint64 kStopBound_ms = 3000;
#else
constexpr qint64 kStopBound_ms = 1000;
#endif
constexpr int kConversionTimeout_ms = 120000;
constexpr qint64 kUnset = media::kNoTime;

// Everything one run of the encoder told.
struct Run {
    QList<TProgressInfo> progress;
    QList<TTerminateInfo> ends;
    bool offUiThread = false;
};

// Records the events of `encoder` into `run` while it lives.
class Recorder {
public:
    Recorder(TFFEncoder& encoder, Run& run)
    {
        progress_ = QObject::connect(&encoder, &TFFEncoder::OnProgress, [&run](const TProgressInfo& info) {
            run.offUiThread |= QThread::currentThread() != qApp->thread();
            run.progress << info;
        });
        end_ = QObject::connect(&encoder, &TFFEncoder::OnTerminate, [&run](const TTerminateInfo& info) {
            run.offUiThread |= QThread::currentThread() != qApp->thread();
            run.ends << info;
        });
    }
    ~Recorder()
    {
        QObject::disconnect(progress_);
        QObject::disconnect(end_);
    }

private:
    QMetaObject::Connection progress_;
    QMetaObject::Connection end_;
};

TOutputOptions Output(const QString& file)
{
    TOutputOptions options;
    media::InitOutputOptions(options);
    options.FileName = file;
    return options;
}

TInputOptions Input(qint64 start_us = media::kNoTime)
{
    TInputOptions options;
    media::InitInputOptions(options);
    options.TimeStart = start_us;
    return options;
}

} // namespace

class ConverterTest : public QObject {
    Q_OBJECT

private:
    QString Clip(const QString& name, const ClipOptions& options)
    {
        return testsupport::ClipAt(dir_.filePath(name), options);
    }

    // A clip of flat grey, with a white stripe over its left 10 columns,
    // stored losslessly so the pictures can be compared to the sample.
    QString StripeClip()
    {
        const QString path = dir_.filePath("stripe.mkv");
        if (!QFile::exists(path)) {
            const QString error = testsupport::RunFfmpeg(
                {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                 "color=c=0x808080:s=640x480:r=25:d=1,drawbox=x=0:y=0:w=10:h=480:color=white:t=fill,"
                 "drawgrid=w=64:h=48:color=0x303030",
                 "-c:v", "ffv1", "-pix_fmt", "yuv420p", path});
            if (!error.isEmpty())
                qWarning("%s", qPrintable(error));
        }
        return path;
    }

    // A clip of PNG pictures, every one with its header chunk renamed: the
    // container reads, no picture decodes.
    QString DamagedClip()
    {
        const QString path = dir_.filePath("damaged.mkv");
        if (QFile::exists(path))
            return path;
        ClipOptions options;
        options.videoCodec = "png";
        options.pixelFormat = "rgb24";
        options.seconds = 3;
        QFile source(Clip("damaged-source.mkv", options));
        if (!source.open(QIODevice::ReadOnly))
            return path;
        QByteArray bytes = source.readAll();
        bytes.replace("IHDR", "IHDX");
        QFile damaged(path);
        if (damaged.open(QIODevice::WriteOnly))
            damaged.write(bytes);
        return path;
    }

    // Two pieces of 2 s (50 frames at 25 fps, the second numbered on from
    // 50) written as MPEG transport streams and joined byte by byte, as
    // `cat a.ts b.ts` does: the second piece's clock starts again, and its
    // size, pixel format and channels may differ from the first's.
    QString JoinedPieces(const QString& name, const QStringList& sizes, const QStringList& pixelFormats,
                         const QList<int>& channels)
    {
        const QString path = dir_.filePath(name + ".ts");
        if (QFile::exists(path))
            return path;
        QByteArray joined;
        for (int piece = 0; piece < 2; ++piece) {
            const QString piecePath = dir_.filePath(QString("%1-%2.ts").arg(name).arg(piece));
            const QString video = QString("nullsrc=s=%1:r=25:d=4,%2,trim=start_frame=%3:end_frame=%4,setpts=PTS-STARTPTS")
                                      .arg(sizes[piece], testsupport::FrameIndexPattern())
                                      .arg(50 * piece)
                                      .arg(50 * piece + 50);
            const QString error = testsupport::RunFfmpeg(
                {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i", video, "-f", "lavfi", "-i",
                 "sine=frequency=440:sample_rate=48000:duration=2", "-c:v", "libx264", "-preset", "ultrafast",
                 "-pix_fmt", pixelFormats[piece], "-c:a", "ac3", "-ac", QString::number(channels[piece]), "-f",
                 "mpegts", piecePath});
            if (!error.isEmpty())
                qWarning("%s", qPrintable(error));
            QFile file(piecePath);
            if (file.open(QIODevice::ReadOnly))
                joined += file.readAll();
        }
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(joined);
        return path;
    }

    // A clip of 75 PNG pictures whose picture `damaged` has its header
    // chunk renamed: that picture cannot be decoded, every other one can.
    QString ClipWithOneDamagedPicture(int damaged)
    {
        const QString path = dir_.filePath(QString("one-damaged-%1.mkv").arg(damaged));
        if (QFile::exists(path))
            return path;
        ClipOptions options;
        options.videoCodec = "png";
        options.pixelFormat = "rgb24";
        options.seconds = 3;
        QFile source(Clip("png-source.mkv", options));
        if (!source.open(QIODevice::ReadOnly))
            return path;
        QByteArray bytes = source.readAll();
        qsizetype at = -1;
        for (int picture = 0; picture <= damaged; ++picture)
            at = bytes.indexOf("IHDR", at + 1);
        if (at >= 0)
            bytes.replace(at, 4, "IHDX");
        QFile out(path);
        if (out.open(QIODevice::WriteOnly))
            out.write(bytes);
        return path;
    }

    // Adds a task, sets its output and runs it to its end.
    QString Convert(const QString& in, const TInputOptions& input, const TOutputOptions& output, Run& run)
    {
        Recorder recorder(encoder_, run);
        encoder_.ClearTasks();
        const int task = encoder_.AddTask(in, input);
        if (task < 0)
            return "AddTask: " + encoder_.LastErrMsg();
        if (!encoder_.SetOutputFile(task, output.FileName, output))
            return "SetOutputFile: " + encoder_.LastErrMsg();
        if (!encoder_.Start(1))
            return "Start: " + encoder_.LastErrMsg();
        if (!QTest::qWaitFor([&] { return !run.ends.isEmpty(); }, kConversionTimeout_ms))
            return "no terminate event";
        return QString();
    }

    // A plain conversion that must work: the engine is not left broken.
    void ConvertsNormally()
    {
        Run run;
        const QString out = dir_.filePath("after.flv");
        TOutputOptions output = Output(out);
        output.VideoCodec = "flv";
        output.TimeLength = 1000000;
        QCOMPARE(Convert(Clip("plain.mp4", {}), Input(), output, run), QString());
        QCOMPARE(run.ends.size(), 1);
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));
        QVERIFY(run.ends[0].Finished);
        QCOMPARE(converttest::Probe(out).videoPackets, 25);
    }

    QTemporaryDir dir_;
    TFFEncoder encoder_;

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        // Nothing converts before a player loaded the module.
        QVERIFY(encoder_.AddTask(Clip("plain.mp4", {}), Input()) < 0);
        QVERIFY2(encoder_.LastErrMsg().contains("not loaded"), qPrintable(encoder_.LastErrMsg()));

        media::TFFPlayer player;
        QVERIFY2(player.LoadAVLib(QStringLiteral(VANTOREL_LIBAV_DIR), true), qPrintable(player.LastErrMsg()));
    }

    void outputsReadBack_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("audioCodec");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<QString>("container");
        QTest::addColumn<QString>("probedVideo");
        QTest::addColumn<QString>("probedAudio");
        QTest::addColumn<QString>("probedTag");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("probedRate");

        QTest::newRow("flv") << "out.flv" << "flv" << "libmp3lame" << "" << "" << "" << "25" << 22050 << 1
                             << "flv" << "flv1" << "mp3" << "" << 320 << 240 << "25/1";
        QTest::newRow("mp4 with the x264 preset and a size")
            << "out.mp4" << "libx264" << "aac" << "" << "libx264-default" << "160x120" << "30" << 48000 << 2
            << "mov,mp4,m4a,3gp,3g2,mj2" << "h264" << "aac" << "avc1" << 160 << 120 << "30/1";
        QTest::newRow("avi xvid tagged DIVX") << "out.avi" << "libxvid" << "libmp3lame" << "DIVX" << "" << ""
                                              << "12" << 44100 << 2 << "avi" << "mpeg4" << "mp3" << "DIVX" << 320
                                              << 240 << "12/1";
        QTest::newRow("avi mpeg4 tagged XVID") << "out2.avi" << "mpeg4" << "libmp3lame" << "XVID" << "" << ""
                                               << "30000/1001" << 44100 << 1 << "avi" << "mpeg4" << "mp3" << "XVID"
                                               << 320 << 240 << "30000/1001";
    }

    // The settings of each target come out as asked, and the output holds
    // TimeLength of the input from TimeStart (to a frame).
    void outputsReadBack()
    {
        QFETCH(QString, file);
        QFETCH(QString, videoCodec);
        QFETCH(QString, audioCodec);
        QFETCH(QString, tag);
        QFETCH(QString, preset);
        QFETCH(QString, size);
        QFETCH(QString, rate);
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        QFETCH(QString, container);
        QFETCH(QString, probedVideo);
        QFETCH(QString, probedAudio);
        QFETCH(QString, probedTag);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(QString, probedRate);

        ClipOptions clip;
        clip.width = 320;
        clip.height = 240;
        clip.seconds = 3;
        clip.sound = true;
        const QString out = dir_.filePath(file);
        TOutputOptions output = Output(out);
        output.VideoCodec = videoCodec;
        output.AudioCodec = audioCodec;
        output.VideoTag = tag;
        output.VideoPreset = preset;
        output.FrameSize = size;
        output.FrameRate = rate;
        output.AudioSampleRate = sampleRate;
        output.AudioChannels = channels;
        output.VideoBitrate = 400000;
        output.AudioBitrate = 64000;
        output.TimeLength = 1500000;
        Run run;
        QCOMPARE(Convert(Clip("sound.mp4", clip), Input(700000), output, run), QString());
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));

        const converttest::Probed probed = converttest::Probe(out);
        QCOMPARE(probed.error, QString());
        QCOMPARE(probed.container, container);
        QCOMPARE(probed.video["codec_name"].toString(), probedVideo);
        QCOMPARE(probed.audio["codec_name"].toString(), probedAudio);
        if (!probedTag.isEmpty())
            QCOMPARE(probed.video["codec_tag_string"].toString(), probedTag);
        QCOMPARE(probed.video["width"].toInt(), width);
        QCOMPARE(probed.video["height"].toInt(), height);
        QCOMPARE(probed.video["r_frame_rate"].toString(), probedRate);
        QCOMPARE(probed.audio["sample_rate"].toString().toInt(), sampleRate);
        QCOMPARE(probed.audio["channels"].toInt(), channels);
        // Constant rate: the frames fill TimeLength to one frame.
        const QStringList fraction = probedRate.split('/');
        const double fps = fraction[0].toDouble() / (fraction.size() > 1 ? fraction[1].toDouble() : 1.0);
        QVERIFY2(qAbs(probed.videoPackets - 1.5 * fps) <= 1.0,
                 qPrintable(QString("%1 frames at %2 fps").arg(probed.videoPackets).arg(fps)));
        QVERIFY2(qAbs(probed.duration_s - 1.5) <= 0.1, qPrintable(QString::number(probed.duration_s)));

        // reclip opens the result in its own player.
        media::TFFPlayer player;
        QWidget screen;
        QList<qint64> opened;
        connect(&player, &media::TFFPlayer::OnFileOpen,
                [&](qint64 duration, int frameWidth, int frameHeight, int, int) {
                    opened = {duration, frameWidth, frameHeight};
                });
        QVERIFY2(player.Open(out, &screen, true), qPrintable(player.LastErrMsg()));
        QVERIFY(QTest::qWaitFor([&] { return !opened.isEmpty(); }, kConversionTimeout_ms));
        // Containers without an edit list (AVI, Matroska) start the pictures
        // after the sound encoder's priming delay, as the ffmpeg command does:
        // up to one more frame.
        QVERIFY2(qAbs(opened[0] - 1500000) <= qint64(2e6 / fps) + 1000, qPrintable(QString::number(opened[0])));
        QCOMPARE(opened[1], qint64(width));
        QCOMPARE(opened[2], qint64(height));
        player.Stop(true);
    }

    void firstFrameIsTheOneAtTheStart_data()
    {
        QTest::addColumn<qint64>("start_us");
        QTest::addColumn<int>("frame");
        // 25 fps, a key frame every 25 frames: both starts lie inside a GOP.
        QTest::newRow("on a frame") << qint64(1520000) << 38;
        QTest::newRow("inside a frame") << qint64(1510000) << 37;
        QTest::newRow("just before the next key frame") << qint64(1990000) << 49;
    }

    // Frames before TimeStart are decoded and dropped, not rounded to a key
    // frame; the frame shown at TimeStart opens the output.
    void firstFrameIsTheOneAtTheStart()
    {
        QFETCH(qint64, start_us);
        QFETCH(int, frame);
        ClipOptions clip;
        clip.width = 320;
        clip.height = 240;
        clip.seconds = 3;
        clip.keyframeInterval = 25;
        clip.encoderPreset = "veryfast"; // with B-frames: decode order differs from display order
        const QString out = dir_.filePath("start.mp4");
        TOutputOptions output = Output(out);
        output.VideoCodec = "libx264";
        output.TimeLength = 400000;
        Run run;
        QCOMPARE(Convert(Clip("gop.mp4", clip), Input(start_us), output, run), QString());
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));
        QCOMPARE(testsupport::ReadFrameIndex(converttest::Picture(out, 0)), frame);
        QCOMPARE(testsupport::ReadFrameIndex(converttest::Picture(out, 9)), frame + 9);
        QCOMPARE(converttest::Probe(out).videoPackets, 10);
    }

    // Sizes no x264 stream takes are refused before anything runs, and an odd
    // source goes where the encoder allows it.
    void oddSizedSource()
    {
        ClipOptions clip;
        clip.width = 175;
        clip.height = 131;
        clip.videoCodec = "ffv1";
        clip.encoderPreset.clear();
        const QString in = Clip("odd.mkv", clip);
        QCOMPARE(converttest::Probe(in).video["width"].toInt(), 175);

        encoder_.ClearTasks();
        const int task = encoder_.AddTask(in, Input());
        QVERIFY2(task >= 0, qPrintable(encoder_.LastErrMsg()));
        TOutputOptions x264 = Output(dir_.filePath("odd.mp4"));
        x264.VideoCodec = "libx264";
        QVERIFY(!encoder_.SetOutputFile(task, x264.FileName, x264));
        QVERIFY2(encoder_.LastErrMsg().contains("libx264"), qPrintable(encoder_.LastErrMsg()));

        TOutputOptions avi = Output(dir_.filePath("odd.avi"));
        avi.VideoCodec = "mpeg4";
        Run run;
        QCOMPARE(Convert(in, Input(), avi, run), QString());
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));
        const converttest::Probed probed = converttest::Probe(avi.FileName);
        QCOMPARE(probed.video["width"].toInt(), 175);
        QCOMPARE(probed.video["height"].toInt(), 131);
        QCOMPARE(probed.audio, QJsonObject()); // no sound in, no sound out
        QCOMPARE(testsupport::ReadFrameIndex(converttest::Picture(avi.FileName, 7)), 7);
    }

    // The fitting chain of reclip's job: black bars left and right of a
    // 4:3 picture in a 16:9 frame.
    void padAndScaleGiveSideBars()
    {
        const QString out = dir_.filePath("bars.mkv");
        TOutputOptions output = Output(out);
        output.VideoCodec = "ffv1";
        output.VideoFilters = "pad=854:480:107:0:black,scale=320:180";
        Run run;
        QCOMPARE(Convert(StripeClip(), Input(), output, run), QString());
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));
        const QByteArray luma = converttest::Luma(out, 320, 180);
        QVERIFY(!luma.isEmpty());
        // 107 of 854 columns on each side are black: 40 of 320 after scaling.
        for (int y = 0; y < 180; y += 10) {
            for (int x : {0, 20, 37, 282, 300, 319})
                QVERIFY2(quint8(luma[y * 320 + x]) <= 20, qPrintable(QString("(%1,%2)").arg(x).arg(y)));
            QVERIFY(quint8(luma[y * 320 + 170]) >= 100);
        }
    }

    void cropDropsTheLeftColumns()
    {
        const QString out = dir_.filePath("crop.mkv");
        TOutputOptions output = Output(out);
        output.VideoCodec = "ffv1";
        output.VideoFilters = "crop=630:480:10:0";
        Run run;
        QCOMPARE(Convert(StripeClip(), Input(), output, run), QString());
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));
        const QByteArray source = converttest::Luma(StripeClip(), 640, 480);
        const QByteArray luma = converttest::Luma(out, 630, 480);
        QVERIFY(!source.isEmpty() && !luma.isEmpty());
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 630; ++x)
                if (luma[y * 630 + x] != source[y * 640 + x + 10])
                    QFAIL(qPrintable(QString("differs at (%1,%2)").arg(x).arg(y)));
    }

    // "nativeeq=5:0" runs in our adjustment stage: each luma sample p becomes
    // ((p·k) >> 16) + (b + 100)·511/200 − 128 − k/512, clamped, k = (c + 100)·65536/100.
    void nativeEqLiftsLuma()
    {
        ClipOptions clip;
        clip.width = 320;
        clip.height = 240;
        clip.seconds = 1;
        clip.videoCodec = "ffv1";
        clip.encoderPreset.clear();
        const QString in = Clip("pattern.mkv", clip);
        const QString out = dir_.filePath("eq.mkv");
        TOutputOptions output = Output(out);
        output.VideoCodec = "ffv1";
        output.VideoFilters = "nativeeq=5:0";
        Run run;
        QCOMPARE(Convert(in, Input(), output, run), QString());
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));
        const int brightness = 5;
        const int contrast = 0;
        const int k = (contrast + 100) * 65536 / 100;
        for (int frame : {3, 20}) {
            const QByteArray source = converttest::Luma(in, 320, 240, frame);
            const QByteArray luma = converttest::Luma(out, 320, 240, frame);
            QVERIFY(!source.isEmpty() && !luma.isEmpty());
            for (int i = 0; i < source.size(); ++i) {
                const int p = quint8(source[i]);
                const int expected = std::clamp(((p * k) >> 16) + (brightness + 100) * 511 / 200 - 128 - k / 512, 0, 255);
                if (quint8(luma[i]) != expected)
                    QFAIL(qPrintable(QString("sample %1: %2 -> %3, expected %4").arg(i).arg(p).arg(quint8(luma[i])).arg(expected)));
            }
        }
    }

    // Extra options go to the video encoder, else the sound encoder, else
    // the muxer.
    void extraOptionsReachTheirOwners()
    {
        ClipOptions clip;
        clip.seconds = 2;
        clip.sound = true;
        const QString out = dir_.filePath("ext.mp4");
        TOutputOptions output = Output(out);
        output.VideoCodec = "libx264";
        output.AudioCodec = "aac";
        output.ExtOptions = "g=5<CRLF>keyint_min=5<CRLF>sc_threshold=0<CRLF>aac_coder=fast<CRLF>movflags=faststart";
        Run run;
        QCOMPARE(Convert(Clip("sound160.mp4", clip), Input(), output, run), QString());
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));
        QCOMPARE(converttest::Probe(out).keyFrames, 10);
        QFile file(out);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.indexOf("moov") >= 0 && bytes.indexOf("moov") < bytes.indexOf("mdat"));
    }

    // AudioVolume 256 keeps the sound as it is; 64 is a quarter (−12 dB).
    void audioVolume()
    {
        ClipOptions clip;
        clip.seconds = 1;
        clip.sound = true;
        const QString in = Clip("sound160.mp4", clip);
        double loudest[2] = {};
        const int volumes[2] = {256, 64};
        for (int i = 0; i < 2; ++i) {
            const QString out = dir_.filePath(QString("volume%1.mkv").arg(volumes[i]));
            TOutputOptions output = Output(out);
            output.VideoCodec = "ffv1";
            output.AudioCodec = "pcm_s16le";
            output.AudioVolume = volumes[i];
            Run run;
            QCOMPARE(Convert(in, Input(), output, run), QString());
            QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));
            loudest[i] = converttest::MaxVolume_dB(out);
        }
        QVERIFY2(qAbs(loudest[0] - converttest::MaxVolume_dB(in)) < 0.5, qPrintable(QString::number(loudest[0])));
        QVERIFY2(qAbs(loudest[0] - loudest[1] - 12.04) < 0.5,
                 qPrintable(QString("%1 dB and %2 dB").arg(loudest[0]).arg(loudest[1])));
    }

    // Progress comes on the UI thread, in increasing order, ends at the
    // whole length; one terminate event per task.
    void progressAndTerminate()
    {
        ClipOptions clip;
        clip.seconds = 4;
        clip.sound = true;
        const QString out = dir_.filePath("progress.flv");
        TOutputOptions output = Output(out);
        output.VideoCodec = "flv";
        output.AudioCodec = "libmp3lame";
        Run run;
        QCOMPARE(Convert(Clip("four.mp4", clip), Input(1000000), output, run), QString());
        QVERIFY(!run.offUiThread);
        QVERIFY(!run.progress.isEmpty());
        for (int i = 1; i < run.progress.size(); ++i) {
            QVERIFY(run.progress[i].CurrentDuration >= run.progress[i - 1].CurrentDuration);
            QVERIFY(run.progress[i].FrameNumber >= run.progress[i - 1].FrameNumber);
        }
        const TProgressInfo& last = run.progress.last();
        QCOMPARE(last.TotalDuration, qint64(3000000));
        QCOMPARE(last.CurrentDuration, qint64(3000000));
        QCOMPARE(last.FrameNumber, qint64(75));
        QCOMPARE(last.CurrentSize, QFileInfo(out).size());
        QCOMPARE(last.TaskIndex, 0);
        QCOMPARE(run.ends.size(), 1);
        QCOMPARE(run.ends[0].TaskIndex, 0);
        QVERIFY(run.ends[0].Finished);
        QVERIFY(!run.ends[0].Exception);
        QVERIFY(!encoder_.Working());
        // Nothing more comes once the task has ended.
        const int events = run.progress.size();
        QCoreApplication::processEvents();
        QCOMPARE(run.progress.size(), events);
        QCOMPARE(run.ends.size(), 1);
    }

    // Tasks run one after the other, each ending once with its index; a Stop
    // ends the running task and the ones after it, unfinished.
    void severalTasks()
    {
        const QString in = Clip("plain.mp4", {});
        const QString longClip = Clip("long.mp4", [] {
            ClipOptions o;
            o.width = 320;
            o.height = 240;
            o.seconds = 30;
            o.sound = true;
            return o;
        }());
        for (const bool stop : {false, true}) {
            Run run;
            Recorder recorder(encoder_, run);
            encoder_.ClearTasks();
            const QString first = stop ? longClip : in;
            for (int i = 0; i < 2; ++i) {
                const int task = encoder_.AddTask(i == 0 ? first : in, Input());
                QCOMPARE(task, i);
                TOutputOptions output = Output(dir_.filePath(QString("task%1.mp4").arg(i)));
                output.VideoCodec = "libx264";
                QVERIFY2(encoder_.SetOutputFile(task, output.FileName, output), qPrintable(encoder_.LastErrMsg()));
            }
            QCOMPARE(encoder_.TasksCount(), 2);
            QVERIFY(encoder_.Start(1));
            QVERIFY(encoder_.Working());
            if (stop) {
                QVERIFY(QTest::qWaitFor([&] { return !run.progress.isEmpty(); }, kConversionTimeout_ms));
                encoder_.Stop(false);
            }
            QVERIFY(QTest::qWaitFor([&] { return run.ends.size() == 2; }, kConversionTimeout_ms));
            QCoreApplication::processEvents();
            QCOMPARE(run.ends.size(), 2);
            for (int i = 0; i < 2; ++i) {
                QCOMPARE(run.ends[i].TaskIndex, i);
                QCOMPARE(run.ends[i].Finished, !stop);
                QVERIFY(!run.ends[i].Exception);
            }
            for (int i = 1; i < run.progress.size(); ++i)
                QVERIFY(run.progress[i].TaskIndex >= run.progress[i - 1].TaskIndex);
            QVERIFY(!encoder_.Working());
        }
    }

    // Stop(true) in the middle returns soon, and the file ends where the
    // conversion stopped, with its trailer.
    void stopInTheMiddle()
    {
        ClipOptions clip;
        clip.width = 320;
        clip.height = 240;
        clip.seconds = 30;
        clip.sound = true;
        const QString in = Clip("long.mp4", clip);
        const QString out = dir_.filePath("stopped.mp4");
        TOutputOptions output = Output(out);
        output.VideoCodec = "libx264";
        output.AudioCodec = "aac";
        output.VideoPreset = "libx264-default";
        Run run;
        Recorder recorder(encoder_, run);
        encoder_.ClearTasks();
        const int task = encoder_.AddTask(in, Input());
        QVERIFY(task >= 0);
        QVERIFY2(encoder_.SetOutputFile(task, out, output), qPrintable(encoder_.LastErrMsg()));
        QVERIFY(encoder_.Start(1));
        QVERIFY(QTest::qWaitFor([&] { return !run.progress.isEmpty() || !run.ends.isEmpty(); }, kConversionTimeout_ms));
        QVERIFY2(run.ends.isEmpty(), "the conversion ended before it could be stopped");
        QElapsedTimer timer;
        timer.start();
        encoder_.Stop(true);
        const qint64 stop_ms = timer.elapsed();
        qInfo("Stop(true) returned after %lld ms", stop_ms);
        QVERIFY2(stop_ms < kStopBound_ms, qPrintable(QString("Stop took %1 ms").arg(stop_ms)));
        QVERIFY(!encoder_.Working());
        QVERIFY(QTest::qWaitFor([&] { return !run.ends.isEmpty(); }, kConversionTimeout_ms));
        QCoreApplication::processEvents();
        QCOMPARE(run.ends.size(), 1);
        QVERIFY(!run.ends[0].Finished);
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));

        const converttest::Probed probed = converttest::Probe(out);
        QCOMPARE(probed.error, QString());
        QVERIFY(probed.videoPackets > 0);
        QVERIFY2(probed.duration_s > 0 && probed.duration_s < 30.0, qPrintable(QString::number(probed.duration_s)));
        QVERIFY2(probed.duration_s * 1e6 <= run.progress.last().CurrentDuration + 500000,
                 qPrintable(QString("%1 s written, progress at %2 us").arg(probed.duration_s).arg(run.progress.last().CurrentDuration)));
        QCOMPARE(testsupport::ReadFrameIndex(converttest::Picture(out, 0)), 0);
    }

    void joinedPieces_data()
    {
        QTest::addColumn<QStringList>("sizes");
        QTest::addColumn<QStringList>("pixelFormats");
        QTest::addColumn<QList<int>>("channels");
        QTest::newRow("clock starts again") << QStringList{"160x120", "160x120"}
                                            << QStringList{"yuv420p", "yuv420p"} << QList<int>{2, 2};
        QTest::newRow("5.1 sound, then stereo") << QStringList{"160x120", "160x120"}
                                                << QStringList{"yuv420p", "yuv420p"} << QList<int>{6, 2};
        QTest::newRow("stereo sound, then 5.1") << QStringList{"160x120", "160x120"}
                                                << QStringList{"yuv420p", "yuv420p"} << QList<int>{2, 6};
        QTest::newRow("picture grows") << QStringList{"160x120", "320x240"} << QStringList{"yuv420p", "yuv420p"}
                                       << QList<int>{2, 2};
        QTest::newRow("picture shrinks") << QStringList{"320x240", "160x120"} << QStringList{"yuv420p", "yuv420p"}
                                         << QList<int>{2, 2};
        QTest::newRow("4:2:0, then 4:2:2") << QStringList{"160x120", "160x120"}
                                           << QStringList{"yuv420p", "yuv422p"} << QList<int>{2, 2};
    }

    // Pieces of broadcast recordings joined end to end convert whole, as the
    // ffmpeg command converts them: 4 s of picture and sound, the output at
    // the first piece's size, each picture the one of its time.
    void joinedPieces()
    {
        QFETCH(QStringList, sizes);
        QFETCH(QStringList, pixelFormats);
        QFETCH(QList<int>, channels);
        const QString name = QString("joined-%1-%2-%3-%4").arg(sizes.join('-'), pixelFormats.join('-')).arg(channels[0]).arg(channels[1]);
        const QString in = JoinedPieces(name, sizes, pixelFormats, channels);
        const QString out = dir_.filePath(name + ".mp4");
        TOutputOptions output = Output(out);
        output.VideoCodec = "libx264";
        output.AudioCodec = "aac";
        output.AudioChannels = 2;
        output.AudioSampleRate = 44100;
        Run run;
        QCOMPARE(Convert(in, Input(), output, run), QString());
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));

        const converttest::Probed probed = converttest::Probe(out);
        QCOMPARE(probed.error, QString());
        QCOMPARE(probed.videoPackets, 100);
        const QStringList first = sizes[0].split('x');
        QCOMPARE(probed.video["width"].toInt(), first[0].toInt());
        QCOMPARE(probed.video["height"].toInt(), first[1].toInt());
        QCOMPARE(probed.audio["channels"].toInt(), 2);
        const double sound_s = probed.audio["duration"].toString().toDouble();
        QVERIFY2(qAbs(sound_s - 4.0) < 0.1, qPrintable(QString("%1 s of sound").arg(sound_s)));
        for (int picture : {0, 49, 50, 75, 99})
            QCOMPARE(testsupport::ReadFrameIndex(converttest::Picture(out, picture)), picture);
    }

    // A picture that cannot be decoded among the last ones costs only
    // itself: the pictures after it, still inside the frame-threaded
    // decoder when the input ends, are converted too.
    void damagedPictureNearTheEnd()
    {
        const QString in = ClipWithOneDamagedPicture(73);
        const QString out = dir_.filePath("damaged-tail.mkv");
        TOutputOptions output = Output(out);
        output.VideoCodec = "ffv1";
        Run run;
        QCOMPARE(Convert(in, Input(), output, run), QString());
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));
        QCOMPARE(converttest::Probe(out).videoPackets, 75);
        // The damaged picture's time shows the one before it.
        QCOMPARE(testsupport::ReadFrameIndex(converttest::Picture(out, 72)), 72);
        QCOMPARE(testsupport::ReadFrameIndex(converttest::Picture(out, 73)), 72);
        QCOMPARE(testsupport::ReadFrameIndex(converttest::Picture(out, 74)), 74);
    }

    // An output path that leads to a device (here /dev/full through a link)
    // is refused before anything is written to it; the next task runs.
    void outputThatIsADevice()
    {
        const QString out = dir_.filePath("full.flv");
        QFile::remove(out);
        if (!QFile::link("/dev/full", out))
            QSKIP("no /dev/full here");
        TOutputOptions output = Output(out);
        output.VideoCodec = "flv";
        Run run;
        QCOMPARE(Convert(Clip("plain.mp4", {}), Input(), output, run),
                 QString("SetOutputFile: Cannot write \"full.flv\": it is a character device, not a regular file"));
        QVERIFY(run.ends.isEmpty());
        ConvertsNormally();
    }

    void uprightSquarePictures_data()
    {
        QTest::addColumn<int>("rotation_deg");     // the clip's display matrix, counter-clockwise
        QTest::addColumn<QString>("sampleAspect"); // the clip's stored pixel shape; empty: square
        QTest::addColumn<bool>("keepCoded");
        QTest::addColumn<QString>("filters");      // the task's own chain
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("codec");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("peerFilters");  // the ffmpeg command's picture to compare with; "-": none

        // The ffmpeg command turns the picture by the display matrix as well.
        QTest::newRow("turned a quarter") << 90 << "" << false << "" << "r90.mkv" << "ffv1" << QSize(240, 320) << "";
        QTest::newRow("turned three quarters")
            << 270 << "" << false << "" << "r270.mkv" << "ffv1" << QSize(240, 320) << "";
        QTest::newRow("turned, then cropped")
            << 90 << "" << false << "crop=200:300:20:10" << "r90crop.mkv" << "ffv1" << QSize(200, 300)
            << "crop=200:300:20:10";
        QTest::newRow("turned, brightened in our stage, then cropped")
            << 90 << "" << false << "nativeeq=5:0,crop=200:300:20:10" << "r90eq.mkv" << "ffv1" << QSize(200, 300)
            << "-";
        QTest::newRow("turned, the coded picture kept")
            << 90 << "" << true << "" << "r90coded.mkv" << "ffv1" << QSize(320, 240) << "-";
        // Stored pixels 4:3 wide: shown 427 wide.
        QTest::newRow("anamorphic") << 0 << "4/3" << false << "" << "wide.mkv" << "ffv1" << QSize(427, 240)
                                    << "scale=427:240";
        QTest::newRow("anamorphic, cropped")
            << 0 << "4/3" << false << "crop=400:200:10:20" << "widecrop.mkv" << "ffv1" << QSize(400, 200)
            << "scale=427:240,crop=400:200:10:20";
        // The fitting chains of reclip's jobs: the scale of a padded picture
        // keeps its display shape, a pixel off the target's, unless the
        // pixels are made square again.
        QTest::newRow("job to 640x360") << 0 << "" << false << "pad=426:240:53:0:black,scale=640:360"
                                        << "job.mp4" << "libx264" << QSize(640, 360) << "-";
        QTest::newRow("job to MKV 1280x720")
            << 0 << "" << false << "pad=427:240:53:0:black,scale=1280:720" << "job.mkv" << "libx264"
            << QSize(1280, 720) << "-";
    }

    // The picture is first brought to what a player shows (turned by the
    // display matrix, pixels made square), then the task's chain runs on it;
    // the output has square pixels and no display matrix.
    void uprightSquarePictures()
    {
        QFETCH(int, rotation_deg);
        QFETCH(QString, sampleAspect);
        QFETCH(bool, keepCoded);
        QFETCH(QString, filters);
        QFETCH(QString, file);
        QFETCH(QString, codec);
        QFETCH(QSize, size);
        QFETCH(QString, peerFilters);

        ClipOptions clip;
        clip.width = 320;
        clip.height = 240;
        clip.seconds = 1;
        clip.rotation_deg = rotation_deg;
        clip.sampleAspect = sampleAspect;
        const QString in = Clip(QString("geometry%1%2.mp4").arg(rotation_deg).arg(QString(sampleAspect).remove('/')), clip);
        const QString out = dir_.filePath(file);
        TOutputOptions output = Output(out);
        output.VideoCodec = codec;
        output.VideoFilters = filters;
        TInputOptions input = Input();
        input.KeepCodedPicture = keepCoded;
        Run run;
        QCOMPARE(Convert(in, input, output, run), QString());
        QVERIFY2(!run.ends[0].Exception, qPrintable(run.ends[0].ExceptionMsg));

        const converttest::Probed probed = converttest::Probe(out);
        QCOMPARE(QSize(probed.video["width"].toInt(), probed.video["height"].toInt()), size);
        QCOMPARE(probed.video["sample_aspect_ratio"].toString(), QString("1:1"));
        QVERIFY2(!QJsonDocument(probed.video).toJson().contains("Display Matrix"),
                 qPrintable(QJsonDocument(probed.video).toJson()));
        if (peerFilters == "-")
            return;
        const QString reference = dir_.filePath("peer.png");
        QStringList arguments{"-hide_banner", "-loglevel", "error", "-y", "-i", in};
        if (!peerFilters.isEmpty())
            arguments << "-vf" << peerFilters;
        arguments << "-frames:v" << "1" << reference;
        QCOMPARE(testsupport::RunFfmpeg(arguments), QString());
        const QImage theirs(reference);
        const QImage ours = converttest::Picture(out);
        QCOMPARE(ours.size(), theirs.size());
        double difference = 0;
        for (int y = 0; y < ours.height(); ++y)
            for (int x = 0; x < ours.width(); ++x)
                difference += qAbs(qGray(ours.pixel(x, y)) - qGray(theirs.pixel(x, y)));
        difference /= double(ours.width()) * ours.height();
        QVERIFY2(difference < 2.0, qPrintable(QString("mean difference %1").arg(difference)));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<qint64>("start_us");
        QTest::addColumn<QString>("videoCodec");
        QTest::addColumn<QString>("preset");
        QTest::addColumn<QString>("extra");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("reason");

        QTest::newRow("missing input") << "missing.mp4" << kUnset << "flv" << "" << "" << "r.flv" << "does not exist";
        QTest::newRow("text named .mp4") << "text.mp4" << kUnset << "flv" << "" << "" << "r.flv" << "as a media file";
        QTest::newRow("sound only") << "tone.m4a" << kUnset << "flv" << "" << "" << "r.flv" << "No video stream";
        QTest::newRow("unknown encoder") << "plain.mp4" << kUnset << "libnothing" << "" << "" << "r.flv"
                                         << "Unknown video encoder \"libnothing\"";
        QTest::newRow("unknown preset") << "plain.mp4" << kUnset << "libx264" << "libx264-fastest" << "" << "r.mp4"
                                        << "Unknown video preset \"libx264-fastest\"";
        QTest::newRow("option nobody takes") << "plain.mp4" << kUnset << "libx264" << "" << "g=5<CRLF>wobble=3" << "r.mp4"
                                             << "\"wobble\"";
        QTest::newRow("option value refused") << "plain.mp4" << kUnset << "libx264" << "" << "g=many" << "r.mp4"
                                              << "\"g\"";
        QTest::newRow("unknown container") << "plain.mp4" << kUnset << "flv" << "" << "" << "r.nothing" << "container";
        QTest::newRow("output folder missing") << "plain.mp4" << kUnset << "flv" << "" << "" << "nofolder/r.flv"
                                               << "output folder";
        QTest::newRow("start past the end") << "plain.mp4" << qint64(5000000) << "flv" << "" << "" << "r.flv"
                                            << "past the end";
        QTest::newRow("output folder is a file") << "plain.mp4" << kUnset << "flv" << "" << "" << "text.mp4/r.flv"
                                                 << "output folder";
        QTest::newRow("undecodable video") << "damaged.mkv" << kUnset << "flv" << "" << "" << "r.flv"
                                           << "The video of the input cannot be decoded";
    }

    // Each refusal names its reason, at AddTask, SetOutputFile or through
    // OnTerminate, and the next task converts normally.
    void refusals()
    {
        QFETCH(QString, input);
        QFETCH(qint64, start_us);
        QFETCH(QString, videoCodec);
        QFETCH(QString, preset);
        QFETCH(QString, extra);
        QFETCH(QString, output);
        QFETCH(QString, reason);

        Clip("plain.mp4", {});
        ClipOptions tone;
        tone.soundOnly = true;
        Clip("tone.m4a", tone);
        QFile text(dir_.filePath("text.mp4"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("This is not a video.\n");
        text.close();
        DamagedClip();

        TOutputOptions options = Output(dir_.filePath(output));
        options.VideoCodec = videoCodec;
        options.VideoPreset = preset;
        options.ExtOptions = extra;
        Run run;
        const QString refused = Convert(dir_.filePath(input), Input(start_us), options, run);
        const QString message = refused.isEmpty() ? run.ends.value(0).ExceptionMsg : refused;
        if (refused.isEmpty()) {
            QCOMPARE(run.ends.size(), 1);
            QVERIFY(run.ends[0].Exception);
            QVERIFY(!run.ends[0].Finished);
        }
        QVERIFY2(message.contains(reason), qPrintable(message));
        QVERIFY(!message.contains('\n'));
        ConvertsNormally();
    }
};

QTEST_MAIN(ConverterTest)
#include "ConverterTest.moc"
