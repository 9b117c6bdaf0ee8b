/*
 * Reads the length and frame size of files one at a time through a muted player that is created on
 * first use and then kept. Read queues requests, and Next opens the next one and arms a timeout.
 * The player's OnFileOpen ends the request in Opened, or the timeout ends it in GiveUp. serial_
 * ties each timeout to its own opening, so a late timer from an earlier file does nothing.
 */
#include "reclip/MediaFacts.h"

#include "media/ffplayer/TFFPlayer.h"

#include <QTimer>

namespace reclip {
namespace {

// How long a file may take to tell its length before it counts as unreadable.
constexpr int kFactsTimeout_ms = 20000;

} // namespace

MediaFacts::MediaFacts(QObject* parent)
    : QObject(parent)
{
}

MediaFacts::~MediaFacts()
{
    if (player_) {
        player_->Stop(true);
    }
}

void MediaFacts::Read(const QStringList& paths, const Found& found, const Refused& refused)
{
    for (const QString& path : paths) {
        pending_.push_back(Request{path, found, refused});
    }
    if (!current_) {
        Next();
    }
}

void MediaFacts::Next()
{
    // The loop goes on when an opening fails at once, refusing that file and trying the next in
    // the same call.
    while (!current_ && !pending_.empty()) {
        current_ = std::move(pending_.front());
        pending_.pop_front();
        if (!player_) {
            player_ = std::make_unique<media::TFFPlayer>();
            player_->SetMute(true);
            connect(player_.get(), &media::TFFPlayer::OnFileOpen, this,
                    [this](qint64 duration, int width, int height, int, int) { Opened(duration, width, height); });
        }
        const int serial = ++serial_;
        if (player_->Open(current_->path, &screen_, true)) {
            QTimer::singleShot(kFactsTimeout_ms, this, [this, serial] {
                if (serial == serial_ && current_) {
                    GiveUp();
                }
            });
            return;
        }
        // current_ is cleared before the callback, so Busy and a Read made from inside the
        // callback see the file as done.
        const Request request = std::move(*current_);
        current_.reset();
        request.refused(request.path, player_->LastErrMsg());
    }
}

void MediaFacts::Opened(qint64 duration_us, int width, int height)
{
    if (!current_) {
        return;
    }
    const Request request = std::move(*current_);
    current_.reset();
    // Raising the serial disarms the pending timeout of this opening.
    ++serial_;
    player_->Stop(true);
    if (duration_us > 0 && width > 0 && height > 0) {
        request.found(request.path, duration_us, width, height);
    } else {
        request.refused(request.path, QStringLiteral("the file has no picture or no length"));
    }
    // The next file is opened from the event loop after this handler has returned, not within the
    // player's own signal.
    QTimer::singleShot(0, this, &MediaFacts::Next);
}

void MediaFacts::GiveUp()
{
    const Request request = std::move(*current_);
    current_.reset();
    ++serial_;
    player_->Stop(true);
    request.refused(request.path, QStringLiteral("the file could not be read"));
    Next();
}

} // namespace reclip
