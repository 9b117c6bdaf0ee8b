#include "reclip/QueueHost.h"

#include "reclip/QueueStore.h"
#include "reclip/TQueueForm.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace reclip {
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
