#include "reclip/QueueHost.h"

#include "media/ffplayer/TFFPlayer.h"
#include "reclip/QueueStore.h"
#include "reclip/TQueueForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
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
    ++serial_;
    player_->Stop(true);
    if (duration_us > 0 && width > 0 && height > 0) {
        request.found(request.path, duration_us, width, height);
    } else {
        request.refused(request.path, QStringLiteral("the file has no picture or no length"));
    }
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

QueueHost::QueueHost(const QString& storePath, const QString& defaultFolder, QueueRunner::EngineReady engineReady,
                     shell::Desktop& desktop, shell::Dialogs& dialogs, AddFiles addFiles, QWidget* window)
    : storePath_(storePath)
{
    queue_.SetOutputFolder(defaultFolder);
    runner_ = std::make_unique<QueueRunner>(queue_, std::move(engineReady));
    facts_ = std::make_unique<MediaFacts>();
    window_ = new TQueueForm(queue_, *runner_, desktop, dialogs, std::move(addFiles), window);
    connect(&queue_, &JobQueue::Changed, this, &QueueHost::Save);
}

QueueHost::~QueueHost()
{
    Suspend();
    // The window goes before the queue and runner it shows.
    delete window_;
}

bool QueueHost::Load(QString& error)
{
    if (!QFileInfo::exists(storePath_)) {
        // Nothing is written, no folder made, until the queue changes.
        return true;
    }
    StoredQueue stored;
    if (!LoadQueue(storePath_, stored, error)) {
        // Kept for the user to look at; the next write starts a new file.
        const QString aside = storePath_ + QStringLiteral(".unreadable");
        QFile::remove(aside);
        QFile::rename(storePath_, aside);
        return false;
    }
    const QString folder = stored.OutputFolder.isEmpty() ? queue_.OutputFolder() : stored.OutputFolder;
    runner_->SetRates(stored.Rates);
    // Restore writes the file at once: items that were converting are
    // waiting in it from now on.
    queue_.Restore(std::move(stored.Items), folder);
    return true;
}

void QueueHost::Suspend()
{
    runner_->Suspend();
}

void QueueHost::Save()
{
    QDir().mkpath(QFileInfo(storePath_).path());
    QString error;
    saveError_ = SaveQueue(storePath_, queue_, error, &runner_->Rates()) ? QString() : error;
}

} // namespace reclip
