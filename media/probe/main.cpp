// media-probe: opens a file through the player engine and reports what the
// player sees. Usage:
//   media-probe FILE [--seek MS] [--grab OUT.png] [--filters TEXT] [--play SECONDS]
// Prints "duration_ms=… width=… height=… audio=0|1"; with --play one line per
// position and state event received. A file that cannot be opened gives the
// reason on one line (standard error) and exit code 2, and so does a value
// out of range (a seek beyond a million seconds, a play time that is
// negative, not a number or longer than a day); a command line not
// understood gives exit code 1.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QTimer>

#include <cstdio>
#include <cstring>

#include "media/probe/ProbeArguments.h"
#include "media/qt/MediaPlayer.h"

namespace {

constexpr int kExitBadArguments = 1;
constexpr int kExitCannotOpen = 2;
constexpr int kExitOutOfRange = 2;
constexpr int kExitGrabFailed = 3;

constexpr const char* kUsage = "usage: media-probe FILE [--seek MS] [--grab OUT.png] [--filters TEXT] "
                               "[--play SECONDS]\n";

QTextStream& Out()
{
    static QTextStream stream(stdout);
    return stream;
}

void PrintInfo(const media::MediaPlayer& player)
{
    const media::MediaInfo info = player.Info();
    Out() << "duration_ms=" << (info.duration_us + 500) / 1000 << " width=" << info.width
          << " height=" << info.height << " audio=" << (info.hasAudio ? 1 : 0) << Qt::endl;
}

void Play(media::MediaPlayer& player, double seconds)
{
    QElapsedTimer elapsed;
    elapsed.start();
    QObject::connect(&player, &media::MediaPlayer::PositionChanged, [&](qint64 position_us) {
        Out() << "t_ms=" << elapsed.elapsed() << " position_ms=" << position_us / 1000 << Qt::endl;
    });
    QObject::connect(&player, &media::MediaPlayer::StateChanged, [&](media::PlayerState state) {
        Out() << "t_ms=" << elapsed.elapsed() << " state=" << media::PlayerStateName(state) << Qt::endl;
    });
    QObject::connect(&player, &media::MediaPlayer::PlaybackFailed, [&](const QString& message) {
        Out() << "t_ms=" << elapsed.elapsed() << " error=" << message << Qt::endl;
    });
    player.Play();
    QTimer::singleShot(static_cast<int>(seconds * 1000), QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    Out() << "dropped_frames=" << player.DroppedFrames() << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::printf("media-probe %s\n", VANTOREL_VERSION);
        return 0;
    }
    QCoreApplication app(argc, argv);
    QString error;
    media::ProbeArguments parsed;
    const auto verdict = media::ProbeArguments::Parse(QCoreApplication::arguments(), parsed, error);
    if (verdict != media::ProbeArguments::Verdict::Understood) {
        std::fprintf(stderr, "%s\n%s", qPrintable(error), kUsage);
        return verdict == media::ProbeArguments::Verdict::OutOfRange ? kExitOutOfRange : kExitBadArguments;
    }
    const media::ProbeArguments* arguments = &parsed;
    media::MediaPlayer player;
    media::OpenOptions options;
    options.paused = true;
    options.filterText = arguments->filters.toStdString();
    if (!player.Open(arguments->file, options)) {
        std::fprintf(stderr, "%s\n", qPrintable(player.LastError()));
        return kExitCannotOpen;
    }
    PrintInfo(player);
    if (arguments->seek_ms) {
        player.Seek(*arguments->seek_ms * 1000, true);
        Out() << "position_ms=" << player.Position_us() / 1000 << Qt::endl;
    }
    if (!arguments->grabPath.isEmpty()) {
        const QImage picture = player.CurrentImage();
        if (picture.isNull() || !picture.save(arguments->grabPath, "PNG")) {
            std::fprintf(stderr, "Cannot write the picture to %s\n", qPrintable(arguments->grabPath));
            return kExitGrabFailed;
        }
        Out() << "grabbed=" << arguments->grabPath << " size=" << picture.width() << "x" << picture.height()
              << Qt::endl;
    }
    if (arguments->play_s)
        Play(player, *arguments->play_s);
    return 0;
}
