// grab-bench: what one tick of the frame timer costs at 1080p input. A tick
// copies the picture the player shows (the player hands out a copy) and
// draws it stretched into a new frame of the recording's stored size. For
// three recording geometries it prints the median and 95th percentile of a
// grab next to the frame interval at 30 fps, and the ratio interval / median
// (how many grabs fit in one interval). The last line is
// "ratio interval_vs_grab=X.XX" for the slowest geometry.
#include "animclip/output/FrameDelay.h"
#include "animclip/output/FrameGrab.h"
#include "animclip/output/RecordingGeometry.h"

#include <QImage>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kVideoWidth = 1920;
constexpr int kVideoHeight = 1080;
constexpr int kGrabs = 60;

// A decoded-looking picture: gradients with fine detail, so the stretch has
// real work and no flat shortcut.
QImage SourcePicture()
{
    QImage picture(kVideoWidth, kVideoHeight, QImage::Format_RGB32);
    for (int y = 0; y < kVideoHeight; ++y) {
        auto* row = reinterpret_cast<quint32*>(picture.scanLine(y));
        for (int x = 0; x < kVideoWidth; ++x) {
            const quint32 red = (x * 255 / kVideoWidth) ^ ((y & 7) << 2);
            const quint32 green = (y * 255 / kVideoHeight) ^ ((x & 3) << 3);
            const quint32 blue = ((x + y) * 3) & 0xFF;
            row[x] = 0xFF000000u | (red << 16) | (green << 8) | blue;
        }
    }
    return picture;
}

struct Case {
    const char* name;
    QRect crop;
    QSize gif;
};

struct Timing {
    double median_ms = 0;
    double p95_ms = 0;
};

Timing TimeGrabs(const QImage& shown, const QSize& stored)
{
    std::vector<double> times_ms;
    times_ms.reserve(kGrabs);
    long long checksum = 0;
    for (int i = 0; i < kGrabs; ++i) {
        const auto start = Clock::now();
        const QImage GrabBitmap = shown.copy(); // the player's copy of its picture
        const QImage frame = animclip::GrabFrame(GrabBitmap, stored);
        const auto end = Clock::now();
        checksum += frame.pixel(frame.width() / 2, frame.height() / 2) & 0xFF;
        times_ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::sort(times_ms.begin(), times_ms.end());
    if (checksum < 0) {
        std::printf("impossible\n");
    }
    return {times_ms[times_ms.size() / 2], times_ms[times_ms.size() * 95 / 100]};
}

} // namespace

int main()
{
    const QImage shown = SourcePicture();
    const double interval_ms = animclip::FrameInterval_ms(30);
    const Case cases[] = {
        {"whole picture into 100*100", QRect(0, 0, 1920, 1080), QSize(100, 100)},
        {"480 x 270 crop into 128*128", QRect(720, 405, 480, 270), QSize(128, 128)},
        {"960 x 540 crop into 1024*1024", QRect(480, 270, 960, 540), QSize(1024, 1024)},
    };

    std::printf("grab-bench: %d grabs per case from a %d x %d picture, frame interval at 30 fps %.0f ms\n", kGrabs,
                kVideoWidth, kVideoHeight, interval_ms);
    double worstRatio = 0;
    bool first = true;
    for (const Case& c : cases) {
        const animclip::RecordingGeometry geometry =
            animclip::RecordingGeometry::Freeze(c.crop, c.gif, QSize(kVideoWidth, kVideoHeight));
        const QSize stored = geometry.StoredFrameSize();
        const Timing timing = TimeGrabs(shown, stored);
        const double ratio = interval_ms / timing.median_ms;
        std::printf("%-32s stored %4d x %-4d  median %6.2f ms  p95 %6.2f ms  interval %2.0f ms  ratio %6.2f\n", c.name,
                    stored.width(), stored.height(), timing.median_ms, timing.p95_ms, interval_ms, ratio);
        if (first || ratio < worstRatio) {
            worstRatio = ratio;
            first = false;
        }
    }
    std::printf("ratio interval_vs_grab=%.2f\n", worstRatio);
    return 0;
}
