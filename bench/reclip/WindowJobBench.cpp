// A conversion job run through reclip's real main window (offscreen, the
// player following the conversion) against media-convert converting with
// the same settings, on the same 20 s 720p clip: MP4 (libx264 + aac) at
// 1280 x 720 with the window's filter chain. Prints the median wall time of
// both over three rounds, their CPU time (this process for the window, the
// child for media-convert) and "ratio window_vs_engine=X" of the wall times.
// Goal: at most 1.10.
#include "BenchSupport.h"
#include "ReclipBenchSupport.h"
#include "ReclipWindowFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRounds = 3;
constexpr int kClipSeconds = 20;

// User plus system CPU time of the finished child processes, seconds.
double ChildrenCpu_s()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The end of the job, and the player's stop that comes with it, as the user
// sees them before clicking again.
bool WaitForJobEnd(const reclip::TForm1& window)
{
    return QTest::qWaitFor(
        [&window] {
            return window.LabelStatus()->text() == QStringLiteral("Status: Conversion done") &&
                   window.State().LastPlayerState == media::psStop;
        },
        600000);
}

} // namespace

int main(int argc, char* argv[])
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    const QString convertTool = QCoreApplication::applicationDirPath() + "/media-convert";

    QTemporaryDir folder;
    reciptest::ReclipWindow window;
    const QString clip = bench::OpenBenchClip(window, folder.path(), kClipSeconds);
    if (clip.isEmpty()) {
        return 1;
    }
    const int mp4 = window->cmbProfile()->findText("MP4 (H.264 + AAC)");
    window->cmbProfile()->setCurrentIndex(mp4);
    emit window->cmbProfile()->activated(mp4);
    window->cmbResolution()->setEditText("1280*720");

    std::vector<double> windowTimes;
    std::vector<double> engineTimes;
    std::vector<double> windowCpu;
    std::vector<double> engineCpu;
    for (int round = 0; round < kRounds; ++round) {
        QElapsedTimer timer;
        timer.start();
        const double cpuBefore = bench::ProcessCpu_s();
        window->StartConvertButtonClick();
        if (!WaitForJobEnd(*window)) {
            std::fprintf(stderr, "the window's job did not end\n");
            return 1;
        }
        windowTimes.push_back(timer.nsecsElapsed() / 1e9);
        windowCpu.push_back(bench::ProcessCpu_s() - cpuBefore);

        QProcess engine;
        const double childCpuBefore = ChildrenCpu_s();
        timer.start();
        engine.start(convertTool, bench::ConvertToolArguments(clip, folder.filePath("engine.mp4"), window->JobInput(),
                                                 window->JobOutput()));
        if (!engine.waitForFinished(600000) || engine.exitCode() != 0) {
            std::fprintf(stderr, "media-convert failed: %s\n", engine.readAllStandardError().constData());
            return 1;
        }
        engineTimes.push_back(timer.nsecsElapsed() / 1e9);
        engineCpu.push_back(ChildrenCpu_s() - childCpuBefore);
        std::printf("round %d: window %.2f s (CPU %.2f s), media-convert %.2f s (CPU %.2f s)\n", round + 1,
                    windowTimes.back(), windowCpu.back(), engineTimes.back(), engineCpu.back());
    }
    const double windowMedian = Median(windowTimes);
    const double engineMedian = Median(engineTimes);
    std::printf("%d s 720p clip to MP4 1280x720 (%s)\n", kClipSeconds,
                qPrintable(window->JobOutput().VideoFilters));
    std::printf("median: window %.2f s (CPU %.2f s), media-convert %.2f s (CPU %.2f s)\n", windowMedian,
                Median(windowCpu), engineMedian, Median(engineCpu));
    std::printf("ratio window_vs_engine=%.3f\n", windowMedian / engineMedian);
    return 0;
}
