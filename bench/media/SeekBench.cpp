// Accurate seek to a frame in the middle of a 2-second key-frame interval:
// the engine, opened once, against
//   ffmpeg -ss T -i CLIP -frames:v 1 -f null -
// reaching the same frame (its figure includes the process start, so ours
// must be clearly below it). Prints both times and their ratio.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

#include "BenchSupport.h"
#include "media/qt/MediaPlayer.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString clip = bench::Make720pClip(dir.path(), 10);
    if (clip.isEmpty())
        return 1;
    // Key frames every 2 s; each target sits a second past one, in the middle.
    const double targets_s[] = {1.0, 3.5, 5.0, 7.0, 9.0, 2.967};
    media::MediaPlayer player;
    media::OpenOptions options;
    options.paused = true;
    if (!player.Open(clip, options)) {
        std::fprintf(stderr, "%s\n", qPrintable(player.LastError()));
        return 1;
    }
    double peerTotal_s = 0;
    double oursTotal_s = 0;
    for (const double target_s : targets_s) {
        const QString at = QString::number(target_s, 'f', 3);
        const double peer_s = bench::TimeFfmpeg_s({"-ss", at, "-i", clip, "-frames:v", "1", "-f", "null", "-"});
        player.Seek(0, true);
        QElapsedTimer timer;
        timer.start();
        player.Seek(static_cast<qint64>(target_s * 1e6), true);
        const double ours_s = timer.nsecsElapsed() / 1e9;
        if (peer_s < 0)
            return 1;
        std::printf("  seek to %s s: ffmpeg %.1f ms, engine %.1f ms\n", qPrintable(at), peer_s * 1e3, ours_s * 1e3);
        peerTotal_s += peer_s;
        oursTotal_s += ours_s;
    }
    const double count = sizeof targets_s / sizeof targets_s[0];
    std::printf("accurate seek, 1280x720 H.264, key frames 2 s apart, mean of %.0f seeks\n", count);
    std::printf("  ffmpeg -ss T -frames:v 1 (process included): %.1f ms\n", peerTotal_s / count * 1e3);
    std::printf("  engine Seek(wait):                           %.1f ms\n", oursTotal_s / count * 1e3);
    std::printf("  ratio (ours / ffmpeg): %.2f  (goal: clearly below 1)\n", oursTotal_s / peerTotal_s);
    return 0;
}
