// size-limit-bench: the estimate of the GIF's size and the fitting under a
// size limit, on recordings of three kinds of clip made with the ffmpeg
// command (flat animation, film grain, a fractal zoom) at several GIF sizes,
// frame rates and with and without alternation. The peer of every figure is
// the GIF the assembly really writes, measured in the same run.
//
// Each recording's frames are grabbed from the clip's pictures as the frame
// timer does. Its estimate is made as while recording: the worker makes
// every second frame (it rests as long as it works), read at half the
// recording; the final GIF is assembled without a limit. Then the same
// frames are fitted under half and under a third of the final size, the
// assembly starting from the estimate at the recording's end.
//
// Last lines: "ratio estimate_error=X" (median |estimate at half - final| /
// final), "ratio fitted_vs_limit=X" (median fitted bytes / limit) and
// "passes=X" (mean assemblies per fitting).
#include "animclip/output/FrameGrab.h"
#include "animclip/output/GifAssembly.h"
#include "animclip/output/GifSizeEstimator.h"
#include "animclip/output/OutputHost.h"
#include "animclip/output/RecordingGeometry.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using animclip::GifAssembly;
using animclip::GifSizeEstimator;
using animclip::OutputOptions;
using animclip::RecordedFrames;
using animclip::RecordingGeometry;

constexpr int kVideoWidth = 320;
constexpr int kVideoHeight = 240;

// The output host of a run without a window: log lines kept, everything
// else quiet; the preview goes to a folder of its own.
class BenchHost final : public animclip::OutputHost {
public:
    explicit BenchHost(QString appData) : appData_(std::move(appData)) {}
    void LogEvent(const QString& message) override { lines << message; }
    void LogRaw(const QString&) override {}
    void ReportError(const QString& message, const QString& code) override
    {
        std::fprintf(stderr, "size-limit-bench: report %s %s\n", qPrintable(code), qPrintable(message));
    }
    using OutputHost::ReportError;
    bool Closing() const override { return false; }
    void ShowProcessingWindow() override {}
    void RefreshProcessingWindow() override {}
    void SetGauge(int) override {}
    void ShowProcessingStep(const QString&) override {}
    void CloseProcessingWindow() override {}
    void ShowWarning(const QString& text) override { warnings << text; }
    void ShowMessage(const QString&) override {}
    std::optional<QString> AskSaveFileName() override { return std::nullopt; }
    void DisableFrameTimer() override {}
    QString ApplicationDataFolder() override { return appData_; }
    void OpenDocument(const QString&) override {}

    QStringList lines;
    QStringList warnings;

private:
    QString appData_;
};

struct Recording {
    const char* kind;
    const char* source; // lavfi graph at 320 x 240
    QSize gif;
    int fps;
    double seconds;
    bool alternation;
};

[[noreturn]] void Fail(const QString& why)
{
    std::fprintf(stderr, "size-limit-bench: %s\n", qPrintable(why));
    std::exit(1);
}

// The clip's pictures at the recording's frame rate, as the player would
// show them at each tick.
std::vector<QImage> Pictures(const Recording& recording, const QString& folder)
{
    const QString raw = folder + QStringLiteral("/frames.rgb");
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i", QString::fromLatin1(recording.source), "-t",
                  QString::number(recording.seconds), "-vf", QStringLiteral("fps=%1").arg(recording.fps), "-f",
                  "rawvideo", "-pix_fmt", "rgb24", raw});
    if (!ffmpeg.waitForFinished(-1) || ffmpeg.exitCode() != 0) {
        Fail(QStringLiteral("ffmpeg failed: ") + QString::fromLocal8Bit(ffmpeg.readAllStandardError()));
    }
    QFile file(raw);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(QStringLiteral("cannot read ") + raw);
    }
    const QByteArray bytes = file.readAll();
    const qsizetype size = qsizetype(kVideoWidth) * kVideoHeight * 3;
    std::vector<QImage> pictures;
    for (qsizetype at = 0; at + size <= bytes.size(); at += size) {
        QImage picture(reinterpret_cast<const uchar*>(bytes.constData() + at), kVideoWidth, kVideoHeight,
                       kVideoWidth * 3, QImage::Format_RGB888);
        pictures.push_back(picture.convertToFormat(QImage::Format_RGB32));
    }
    return pictures;
}

// The estimate from every second of the first `frames` recorded frames.
GifSizeEstimator::Estimate EstimateOf(const RecordingGeometry& geometry, const OutputOptions& options,
                                      const RecordedFrames& recorded, long long frames, bool finished)
{
    GifSizeEstimator estimator(geometry, options, static_cast<long long>(recorded.size()));
    for (long long i = 0; i < frames; i += 2) {
        estimator.Offer(recorded[static_cast<std::size_t>(i)]);
        estimator.WaitUntilIdle();
    }
    const auto estimate = estimator.Current(frames, finished);
    if (!estimate) {
        Fail(QStringLiteral("no estimate"));
    }
    return *estimate;
}

struct Assembled {
    long long bytes = 0;
    int passes = 0;
    bool warned = false;
};

Assembled Assemble(const RecordingGeometry& geometry, const OutputOptions& options, const RecordedFrames& recorded,
                   long long limit_bytes, std::optional<long long> estimated_bytes)
{
    QTemporaryDir appData;
    BenchHost host(appData.path());
    GifAssembly assembly(host, geometry, options);
    assembly.SetSizeLimit(limit_bytes);
    assembly.SetEstimatedBytes(estimated_bytes);
    std::unique_ptr<gif::TGIFDocument> document;
    RecordedFrames frames = recorded;
    assembly.Run(document, frames);
    Assembled result;
    result.bytes = QFile(appData.path() + QStringLiteral("/Tavrelin/Vantorel/out.gif")).size();
    result.passes = static_cast<int>(host.lines.filter(QStringLiteral(" ---> Size limit pass ")).size());
    result.warned = !host.warnings.isEmpty();
    return result;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const std::vector<Recording> recordings = {
        {"flat", "testsrc=size=320x240:rate=25", {160, 120}, 10, 6, false},
        {"flat", "life=size=320x240:rate=25:mold=10:ratio=0.3:death_color=#203060:life_color=#f0c040", {160, 120},
         15, 6, false},
        {"flat", "testsrc=size=320x240:rate=25", {128, 96}, 10, 6, true},
        {"flat", "life=size=320x240:rate=25:mold=5:ratio=0.5", {200, 150}, 10, 5, true},
        {"grain", "testsrc2=size=320x240:rate=25,noise=alls=30:allf=t", {160, 120}, 10, 6, false},
        {"grain", "smptehdbars=size=320x240:rate=25,noise=alls=20:allf=t+u", {200, 150}, 10, 5, false},
        {"grain", "testsrc2=size=320x240:rate=25,noise=alls=40:allf=t", {120, 90}, 20, 4, true},
        {"fractal", "mandelbrot=size=320x240:rate=25", {160, 120}, 10, 8, false},
        {"fractal", "mandelbrot=size=320x240:rate=25:start_scale=1.5", {240, 180}, 10, 6, false},
        {"fractal", "mandelbrot=size=320x240:rate=25", {100, 100}, 15, 6, true},
    };

    QTemporaryDir folder;
    std::vector<double> errors;
    std::vector<double> fittedShares;
    int holds = 0;
    int passes = 0;
    int fittings = 0;
    double widest = 0;
    std::printf("%-8s %-9s %4s %3s %9s %9s %9s %9s %7s %7s  %s\n", "kind", "gif", "fps", "alt", "final", "low",
                "middle", "high", "error", "width", "fitted under 1/2 and 1/3 (bytes/limit, passes)");
    for (const Recording& recording : recordings) {
        const RecordingGeometry geometry = RecordingGeometry::Freeze(
            QRect(0, 0, kVideoWidth, kVideoHeight), recording.gif, QSize(kVideoWidth, kVideoHeight));
        OutputOptions options;
        options.Alternation = recording.alternation;
        options.FrameRate_fps = recording.fps;
        RecordedFrames recorded;
        for (const QImage& picture : Pictures(recording, folder.path())) {
            recorded.push_back(animclip::GrabFrame(picture, geometry.StoredFrameSize()));
        }
        const long long n = static_cast<long long>(recorded.size());

        const GifSizeEstimator::Estimate half = EstimateOf(geometry, options, recorded, n / 2, false);
        const long long final_bytes = Assemble(geometry, options, recorded, 0, std::nullopt).bytes;
        const double error = std::abs(static_cast<double>(half.middle_bytes - final_bytes)) / final_bytes;
        const double width = static_cast<double>(half.high_bytes - half.middle_bytes) / half.middle_bytes;
        errors.push_back(error);
        widest = std::max(widest, width);
        holds += half.low_bytes <= final_bytes && final_bytes <= half.high_bytes ? 1 : 0;

        const long long atEnd = EstimateOf(geometry, options, recorded, n, true).middle_bytes;
        QString fitted;
        for (const double share : {0.5, 1.0 / 3.0}) {
            const auto limit = static_cast<long long>(share * static_cast<double>(final_bytes));
            const Assembled result = Assemble(geometry, options, recorded, limit, atEnd);
            if (!result.warned) {
                fittedShares.push_back(static_cast<double>(result.bytes) / limit);
                passes += result.passes;
                ++fittings;
            }
            fitted += QStringLiteral("  %1%2 %3").arg(static_cast<double>(result.bytes) / limit, 0, 'f', 3)
                          .arg(result.warned ? QStringLiteral("!") : QString())
                          .arg(result.passes);
        }
        std::printf("%-8s %4dx%-4d %4d %3s %9lld %9lld %9lld %9lld %7.3f %7.3f %s\n", recording.kind,
                    recording.gif.width(), recording.gif.height(), recording.fps, recording.alternation ? "yes" : "no",
                    final_bytes, half.low_bytes, half.middle_bytes, half.high_bytes, error, width,
                    qPrintable(fitted));
        std::fflush(stdout);
    }
    std::printf("range at half holds the final size: %d of %zu; widest half-range %.3f of the middle\n", holds,
                recordings.size(), widest);
    std::printf("fitted: %d fittings, lowest %.3f, highest %.3f of the limit\n", fittings,
                fittedShares.empty() ? 0.0 : *std::min_element(fittedShares.begin(), fittedShares.end()),
                fittedShares.empty() ? 0.0 : *std::max_element(fittedShares.begin(), fittedShares.end()));
    std::printf("ratio estimate_error=%.3f\n", Median(errors));
    std::printf("ratio fitted_vs_limit=%.3f\n", fittedShares.empty() ? 0.0 : Median(fittedShares));
    std::printf("passes=%.2f\n", fittings ? static_cast<double>(passes) / fittings : 0.0);
    return 0;
}
