// Frame steps on a 1080p H.264 clip at 30 fps with key frames 2 s apart:
// a step forward against the frame interval it has to beat (33 ms), and a
// step back (an exact seek to the frame before, decoding from the key frame)
// next to an exact seek to the same frames from elsewhere in the clip.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "BenchSupport.h"
#include "media/qt/MediaPlayer.h"

namespace {

constexpr double kFrameInterval_ms = 1000.0 / 30;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Mean(const std::vector<double>& values)
{
    double sum = 0;
    for (const double value : values)
        sum += value;
    return sum / values.size();
}

template <typename Action>
double Time_ms(Action action)
{
    QElapsedTimer timer;
    timer.start();
    action();
    return timer.nsecsElapsed() / 1e6;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString clip = bench::MakeH264Clip(dir.path(), 1920, 1080, 10);
    if (clip.isEmpty())
        return 1;
    media::MediaPlayer player;
    media::OpenOptions options;
    options.paused = true;
    if (!player.Open(clip, options)) {
        std::fprintf(stderr, "%s\n", qPrintable(player.LastError()));
        return 1;
    }

    // Forward: 90 steps from 1.5 s, across the key frame at 2 s and 4 s.
    player.Seek(1500000, true);
    std::vector<double> forward_ms;
    for (int i = 0; i < 90; ++i)
        forward_ms.push_back(Time_ms([&] { player.StepFrame(+1); }));

    // Back: 30 steps from where the forward steps ended, each an exact seek
    // to the frame before; then exact seeks to the same times from 0.
    std::vector<double> back_ms;
    std::vector<std::int64_t> backTimes_us;
    for (int i = 0; i < 30; ++i) {
        back_ms.push_back(Time_ms([&] { player.StepFrame(-1); }));
        backTimes_us.push_back(player.Position_us());
    }
    std::vector<double> seek_ms;
    for (const std::int64_t time_us : backTimes_us) {
        player.Seek(0, true);
        seek_ms.push_back(Time_ms([&] { player.Seek(time_us, true); }));
    }

    std::printf("frame steps, 1920x1080 H.264 30 fps, key frames 2 s apart\n");
    std::printf("  step forward: median %.1f ms, mean %.1f ms, worst %.1f ms (frame interval %.1f ms)\n",
                Median(forward_ms), Mean(forward_ms), *std::max_element(forward_ms.begin(), forward_ms.end()),
                kFrameInterval_ms);
    std::printf("  step back:    median %.1f ms, mean %.1f ms\n", Median(back_ms), Mean(back_ms));
    std::printf("  exact seek to the same frames from 0: median %.1f ms, mean %.1f ms\n", Median(seek_ms),
                Mean(seek_ms));
    std::printf("ratio step_vs_frame_interval=%.3f  (mean forward step / frame interval, goal <= 0.5)\n",
                Mean(forward_ms) / kFrameInterval_ms);
    std::printf("ratio step_back_vs_seek=%.3f  (mean back step / mean exact seek, goal <= 1)\n",
                Mean(back_ms) / Mean(seek_ms));
    return 0;
}
