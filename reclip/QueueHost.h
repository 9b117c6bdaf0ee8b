#pragma once

#include "reclip/JobQueue.h"
#include "reclip/MediaFacts.h"
#include "reclip/QueueRunner.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <memory>

namespace shell {
class Desktop;
class Dialogs;
} // namespace shell

namespace reclip {

class TQueueForm;

// The queue of reclip's window: the items, kept in the queue file and
// written anew on every change, the runner that converts them, and the
// queue window.
class QueueHost : public QObject {
    Q_OBJECT
public:
    using AddFiles = std::function<void(const QStringList& paths)>;

    QueueHost(const QString& storePath, const QString& defaultFolder, QueueRunner::EngineReady engineReady,
              shell::Desktop& desktop, shell::Dialogs& dialogs, AddFiles addFiles, QWidget* window);
    // Puts a running item back to waiting and writes the file.
    ~QueueHost() override;

    // Reads the queue file; false with the reason (the queue is empty then
    // and an unreadable file is kept aside as "<name>.unreadable").
    bool Load(QString& error);
    // The queue file's name and the reason of the last failed write.
    const QString& StorePath() const { return storePath_; }
    const QString& SaveError() const { return saveError_; }

    JobQueue& Model() { return queue_; }
    QueueRunner& Runner() { return *runner_; }
    TQueueForm& Window() { return *window_; }
    MediaFacts& Facts() { return *facts_; }

    // The program is closing: the running item waits again.
    void Suspend();

private:
    void Save();

    QString storePath_;
    QString saveError_;
    JobQueue queue_;
    std::unique_ptr<QueueRunner> runner_;
    std::unique_ptr<MediaFacts> facts_;
    // Owned here, parented to the main window so it stays on top of it.
    TQueueForm* window_ = nullptr;
};

} // namespace reclip
