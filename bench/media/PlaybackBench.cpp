// Real-time playback of a 720p H.264 clip with sound for 10 s through the
// engine (sound device: SDL's, or its dummy driver): the CPU time this
// process used next to the clip's length, and the frames dropped.
#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>

#include "BenchSupport.h"
#include "media/qt/MediaPlayer.h"

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    constexpr int kClip_s = 10;
    const QString clip = bench::Make720pClip(dir.path(), kClip_s);
    if (clip.isEmpty())
        return 1;
    media::MediaPlayer player;
    bool ended = false;
    QObject::connect(&player, &media::MediaPlayer::StateChanged, [&](media::PlayerState state) {
        if (state == media::PlayerState::Ended) {
            ended = true;
            QCoreApplication::quit();
        }
    });
    int pictures = 0;
    QObject::connect(&player, &media::MediaPlayer::PictureChanged, [&] {
        // What a window does with each new picture: take it.
        if (player.CurrentPicture())
            ++pictures;
    });
    const double cpuBefore_s = bench::ProcessCpu_s();
    media::OpenOptions options;
    if (!player.Open(clip, options)) {
        std::fprintf(stderr, "%s\n", qPrintable(player.LastError()));
        return 1;
    }
    QTimer::singleShot((kClip_s + 10) * 1000, &app, &QCoreApplication::quit);
    QCoreApplication::exec();
    const double cpu_s = bench::ProcessCpu_s() - cpuBefore_s;
    std::printf("real-time playback, 1280x720 H.264 30 fps with sound, %d s clip%s\n", kClip_s,
                ended ? "" : " (did not reach the end in time)");
    std::printf("  sound: %s\n", player.SoundPlays() ? "played (sound clock)" : "none (system clock)");
    std::printf("  CPU time: %.2f s for %d s of clip (%.0f %% of one core)\n", cpu_s, kClip_s,
                cpu_s / kClip_s * 100);
    std::printf("  picture notices: %d, frames dropped: %lld\n", pictures,
                static_cast<long long>(player.DroppedFrames()));
    return ended ? 0 : 1;
}
