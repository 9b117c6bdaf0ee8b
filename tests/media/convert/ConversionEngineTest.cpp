// The conversion engine itself, below the module's facade: the sound
// resampler it shares with the player, and how a task ends when it is
// stopped or fails at a point the facade cannot reach (the seek to the start
// time, a frame that cannot be allocated).
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <thread>
#include <mutex>
#include <system_error>
#include <vector>

#include "MediaClip.h"
#include "media/convert/ConversionEngine.h"
#include "media/convert/Pipeline.h"
#include "media/engine/AudioResampler.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
}

using media::ConversionEngine;
using media::EngineNote;

namespace {

constexpr auto kConversionTimeout = std::chrono::minutes(3);

// The notes of one engine, collected from its worker thread.
class Notes {
public:
    void Add(const EngineNote& note)
    {
        std::lock_guard lock(mutex_);
        notes_.push_back(note);
        changed_.notify_all();
    }

    // Waits until `done` holds for the notes so far; false after the timeout.
    template <typename Done>
    bool WaitFor(Done done)
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, kConversionTimeout, [&] { return done(notes_); });
    }

    std::vector<EngineNote> Ends()
    {
        std::lock_guard lock(mutex_);
        std::vector<EngineNote> ends;
        for (const EngineNote& note : notes_)
            if (note.terminate)
                ends.push_back(note);
        return ends;
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<EngineNote> notes_;
};

bool HasEnd(const std::vector<EngineNote>& notes)
{
    return std::any_of(notes.begin(), notes.end(), [](const EngineNote& note) { return note.terminate; });
}

// A frame of `samples` samples of a 440 Hz tone in the given format.
media::FramePtr Tone(int rate, AVSampleFormat format, int channels, int samples, int first)
{
    media::FramePtr frame = media::MakeFrame();
    frame->sample_rate = rate;
    frame->format = format;
    frame->nb_samples = samples;
    av_channel_layout_default(&frame->ch_layout, channels);
    if (av_frame_get_buffer(frame.get(), 0) < 0)
        return nullptr;
    const bool planar = av_sample_fmt_is_planar(format);
    for (int i = 0; i < samples; ++i) {
        const double value = 0.5 * std::sin(2 * M_PI * 440.0 * (first + i) / rate);
        for (int c = 0; c < channels; ++c) {
            const int plane = planar ? c : 0;
            const int index = planar ? i : i * channels + c;
            if (format == AV_SAMPLE_FMT_S16 || format == AV_SAMPLE_FMT_S16P)
                reinterpret_cast<std::int16_t*>(frame->extended_data[plane])[index] =
                    static_cast<std::int16_t>(value * 32767);
            else
                reinterpret_cast<float*>(frame->extended_data[plane])[index] = static_cast<float>(value);
        }
    }
    return frame;
}

// Frame allocators the sound stage can be given.
media::FramePtr NoFrame() { return nullptr; }

// Stage threads of which the one numbered `failingStageThread` (from 1) cannot
// be started, as when the system has no threads left.
std::atomic<int> failingStageThread{0};
std::atomic<int> startedStageThreads{0};

std::thread StartStageThreadUntilOneFails(std::function<void()> stage)
{
    if (++startedStageThreads == failingStageThread.load())
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    return media::StartStageThread(std::move(stage));
}

} // namespace

class ConversionEngineTest : public QObject {
    Q_OBJECT

private:
    QString Clip(const QString& name, const testsupport::ClipOptions& options)
    {
        return testsupport::ClipAt(dir_.filePath(name), options);
    }

    // Runs one task from `in` into `out` until it ends; `afterStart` runs on
    // this thread once the task is started.
    std::vector<EngineNote> Convert(const QString& in, std::int64_t start_us, const QString& out,
                                    const std::function<void(ConversionEngine&, Notes&)>& afterStart = {})
    {
        Notes notes;
        ConversionEngine engine([&](const EngineNote& note) { notes.Add(note); });
        media::InputSettings input;
        input.TimeStart = start_us;
        std::string error;
        const int task = engine.AddTask(in.toStdString(), input, error);
        if (task < 0) {
            qWarning("AddTask: %s", error.c_str());
            return {};
        }
        media::OutputSettings output;
        output.VideoCodec = "mpeg4";
        output.AudioCodec = "aac";
        if (!engine.SetOutputFile(task, out.toStdString(), output, error) || !engine.Start(1, error)) {
            qWarning("%s", error.c_str());
            return {};
        }
        if (afterStart)
            afterStart(engine, notes);
        if (!notes.WaitFor(HasEnd))
            qWarning("the task did not end");
        engine.Stop(true);
        return notes.Ends();
    }

    QTemporaryDir dir_;

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void resamplerFollowsTheInput_data()
    {
        QTest::addColumn<QList<int>>("rates");
        QTest::addColumn<QList<int>>("formats");
        QTest::addColumn<QList<int>>("channels");
        QTest::newRow("one format") << QList<int>{44100, 44100} << QList<int>{AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLTP}
                                    << QList<int>{2, 2};
        QTest::newRow("5.1, then stereo") << QList<int>{48000, 48000}
                                          << QList<int>{AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLTP} << QList<int>{6, 2};
        QTest::newRow("stereo, then 5.1") << QList<int>{48000, 48000}
                                          << QList<int>{AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_FLTP} << QList<int>{2, 6};
        QTest::newRow("s16, then fltp") << QList<int>{44100, 44100} << QList<int>{AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_FLTP}
                                        << QList<int>{2, 2};
        QTest::newRow("rate, format and layout at once")
            << QList<int>{22050, 48000, 8000} << QList<int>{AV_SAMPLE_FMT_S16, AV_SAMPLE_FMT_FLTP, AV_SAMPLE_FMT_S16P}
            << QList<int>{1, 6, 2};
    }

    // Every sample of every piece comes out in the output format, whatever
    // the input changes to: what the old set-up held is not lost at a change.
    void resamplerFollowsTheInput()
    {
        QFETCH(QList<int>, rates);
        QFETCH(QList<int>, formats);
        QFETCH(QList<int>, channels);
        constexpr int kOutRate = 44100;
        constexpr int kFramesPerPiece = 10;
        constexpr int kSamplesPerFrame = 1000;
        media::AudioResampler resampler(kOutRate, AV_SAMPLE_FMT_FLTP, 2);
        double expected = 0;
        std::int64_t converted = 0;
        std::string error;
        for (int piece = 0; piece < rates.size(); ++piece) {
            for (int i = 0; i < kFramesPerPiece; ++i) {
                media::FramePtr in = Tone(rates[piece], static_cast<AVSampleFormat>(formats[piece]), channels[piece],
                                          kSamplesPerFrame, i * kSamplesPerFrame);
                QVERIFY(in);
                media::FramePtr out;
                QVERIFY2(resampler.Convert(*in, 0, out, error), error.c_str());
                QCOMPARE(out->format, int(AV_SAMPLE_FMT_FLTP));
                QCOMPARE(out->ch_layout.nb_channels, 2);
                converted += out->nb_samples;
            }
            expected += double(kFramesPerPiece) * kSamplesPerFrame * kOutRate / rates[piece];
        }
        media::FramePtr rest;
        QVERIFY2(resampler.Flush(rest, error), error.c_str());
        converted += rest->nb_samples;
        QVERIFY2(qAbs(converted - expected) <= rates.size(),
                 qPrintable(QString("%1 samples out, %2 expected").arg(converted).arg(expected)));
    }

    // A Stop while the reader is still looking for the start time (the seek
    // reads through a file without an index) ends the task as stopped.
    void stopDuringTheStartSeek()
    {
        // A transport stream has no index: the seek searches the file for
        // the start, reading as it goes. 31 000 pictures of 10 ms.
        const QString in = dir_.filePath("no-index.ts");
        if (!QFile::exists(in)) {
            const QString piece = dir_.filePath("piece.mkv");
            QString error = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                                    "testsrc=s=32x32:r=100:d=10", "-c:v", "libx264", "-preset", "ultrafast", "-g", "1000", piece});
            if (error.isEmpty())
                error = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-stream_loop", "30", "-i",
                                                piece, "-c", "copy", "-f", "mpegts", in});
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // The stop comes as soon as the task has made its file, before the
        // reader has sought.
        const QString out = dir_.filePath("stopped.avi");
        const std::vector<EngineNote> ends = Convert(in, 250 * 1000000LL, out, [&](ConversionEngine& engine, Notes& notes) {
            const QDir folder(dir_.path());
            while (folder.entryList({".stopped.avi.part-*"}, QDir::Hidden | QDir::Files).isEmpty() &&
                   notes.Ends().empty())
                std::this_thread::yield();
            engine.Stop(false);
        });
        QCOMPARE(int(ends.size()), 1);
        QVERIFY2(!ends[0].end.Exception, ends[0].end.ExceptionMsg.c_str());
        QVERIFY(!ends[0].end.Finished);
    }

    // An allocation that fails in the sound stage ends the task through its
    // terminate note with a reason, and leaves no file behind.
    void soundStageOutOfMemory()
    {
        testsupport::ClipOptions clip;
        clip.sound = true;
        const QString in = Clip("sound.mp4", clip);
        const QString out = dir_.filePath("no-memory.avi");
        media::soundFrameAllocator.store(&NoFrame);
        const std::vector<EngineNote> ends = Convert(in, media::kUnsetTime_us, out);
        media::soundFrameAllocator.store(&media::MakeFrame);
        QCOMPARE(int(ends.size()), 1);
        QVERIFY(ends[0].end.Exception);
        QVERIFY(!ends[0].end.Finished);
        QVERIFY2(ends[0].end.ExceptionMsg.find("Out of memory") != std::string::npos, ends[0].end.ExceptionMsg.c_str());
        QVERIFY(!QFile::exists(out));
        QCOMPARE(QDir(dir_.path()).entryList({"*.part-*"}, QDir::Hidden | QDir::Files), QStringList());
    }

    void stageThreadThatCannotStart_data()
    {
        // With sound the stages start in this order: reader, video decoder,
        // video filter, video encoder, sound converter, muxer.
        QTest::addColumn<int>("failing");
        QTest::addColumn<QString>("stage");
        QTest::newRow("the first") << 1 << "reader";
        QTest::newRow("one in the middle") << 4 << "video encoder";
        QTest::newRow("the last") << 6 << "muxer";
    }

    // A stage thread that cannot be started ends the task through its
    // terminate note with a reason naming the stage, the threads already
    // started end, no file is left, and the next task runs.
    void stageThreadThatCannotStart()
    {
        QFETCH(int, failing);
        QFETCH(QString, stage);
        testsupport::ClipOptions clip;
        clip.sound = true;
        const QString in = Clip("sound.mp4", clip);
        const QString out = dir_.filePath("no-thread.avi");
        startedStageThreads.store(0);
        failingStageThread.store(failing);
        media::stageThreadStarter.store(&StartStageThreadUntilOneFails);
        const std::vector<EngineNote> ends = Convert(in, media::kUnsetTime_us, out);
        media::stageThreadStarter.store(&media::StartStageThread);
        QCOMPARE(int(ends.size()), 1);
        QVERIFY(ends[0].end.Exception);
        QVERIFY(!ends[0].end.Finished);
        const std::string expected = "Cannot start the " + stage.toStdString() + " thread of the conversion";
        QVERIFY2(ends[0].end.ExceptionMsg.find(expected) != std::string::npos, ends[0].end.ExceptionMsg.c_str());
        QVERIFY(!QFile::exists(out));
        QCOMPARE(QDir(dir_.path()).entryList({"*.part-*"}, QDir::Hidden | QDir::Files), QStringList());

        const std::vector<EngineNote> next = Convert(in, media::kUnsetTime_us, out);
        QCOMPARE(int(next.size()), 1);
        QVERIFY2(next[0].end.Finished, next[0].end.ExceptionMsg.c_str());
        QVERIFY(QFile::remove(out));
    }
};

QTEST_MAIN(ConversionEngineTest)
#include "ConversionEngineTest.moc"
