// The job queue: Add to Queue builds the job as Start does and hands it to
// the queue; the queue window, its file and its runner live in QueueHost.
#include "reclip/TForm1.h"

#include "media/ffplayer/TFFPlayer.h"
#include "reclip/QueueHost.h"
#include "reclip/QueueJob.h"
#include "reclip/QueueStore.h"
#include "reclip/TQueueForm.h"
#include "shell/NamedControls.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QShortcut>
#include <QStandardPaths>

#include <stdexcept>

namespace reclip {

void TForm1::BuildQueueMenu(QMenu* control)
{
    AddtoQueue1_ = shell::MakeAction(this, "AddtoQueue1", QStringLiteral("Add to Queue"));
    Queue1_ = shell::MakeAction(this, "Queue1", QStringLiteral("Queue..."));
    control->addActions({AddtoQueue1_, Queue1_});
    shell::ShowKeyInMenu(AddtoQueue1_, QKeySequence(Qt::CTRL | Qt::Key_Return));
    connect(AddtoQueue1_, &QAction::triggered, this, &TForm1::AddtoQueue1Click);
    connect(Queue1_, &QAction::triggered, this, &TForm1::Queue1Click);
    // Ctrl+Return adds from anywhere in the window, a field included: the
    // fields have no use for it.
    for (const QKeySequence& keys : {QKeySequence(Qt::CTRL | Qt::Key_Return), QKeySequence(Qt::CTRL | Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(keys, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, &TForm1::AddtoQueue1Click);
    }

    // Where the special folders are, without making them: the queue makes
    // its folders when it first writes, and the shell's steps at creation
    // and Start's own folder steps stay the ones that make them.
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    const QString store = QDir(appData).filePath(QStringLiteral("Tavrelin/Vantorel/") + QLatin1String(kQueueFileName));
    const QString folder = QDir(documents).filePath(QStringLiteral("Tavrelin/Vantorel/Queue"));
    const auto engineReady = [this](QString& why) {
        if (FFPlayer_->AVLibLoaded() || LoadPlayerLibraries()) {
            return true;
        }
        why = FFPlayer_->LastErrMsg();
        return false;
    };
    queue_ = std::make_unique<QueueHost>(store, folder, engineReady, DesktopSeam(), DialogsSeam(),
                                         [this](const QStringList& paths) { AddFilesToQueue(paths); }, this);
    QString error;
    if (!queue_->Load(error)) {
        LogEvent(QStringLiteral("-> The queue file could not be read: ") + error);
    }
}

void TForm1::AddtoQueue1Click()
{
    LogEvent(QStringLiteral("-> Add to Queue is clicked"));
    if (!FileChosen()) {
        return;
    }
    StoreComboChoices();
    if (!StartGoesOn()) {
        return;
    }
    const QString source = FFPlayer_->FileName().isEmpty() ? dlgOpen().FileName : FFPlayer_->FileName();
    try {
        const qint64 id = Queue().Model().Add(MakeQueueItem(source, CurrentJobSettings(), Queue().Model()));
        LogEvent(QStringLiteral("-> Added to the queue: ") + QDir::toNativeSeparators(Queue().Model().Find(id)->Output));
    } catch (const std::exception& error) {
        ShowWarning(QStringLiteral("The job could not be added to the queue: ") + QString::fromUtf8(error.what()));
    }
}

void TForm1::Queue1Click()
{
    LogEvent(QStringLiteral("-> Queue is clicked"));
    TQueueForm& window = Queue().Window();
    window.show();
    window.raise();
    window.activateWindow();
}

void TForm1::AddFilesToQueue(const QStringList& paths)
{
    LogEvent(QStringLiteral("-> Files are dropped on the queue: ") + QString::number(paths.size()));
    if (!FFPlayer_->AVLibLoaded() && !LoadPlayerLibraries()) {
        return;
    }
    StoreComboChoices();
    if (!StartGoesOn()) {
        return;
    }
    JobSettings settings;
    try {
        settings = CurrentJobSettings();
    } catch (const std::exception& error) {
        ShowWarning(QStringLiteral("The files could not be added to the queue: ") + QString::fromUtf8(error.what()));
        return;
    }
    MediaFacts& facts = Queue().Facts();
    // Each file as its length and size become known, in the order dropped;
    // the settings are those of the moment of the drop.
    facts.Read(
        paths,
        [this, settings](const QString& path, qint64 duration_us, int width, int height) {
            try {
                const qint64 id = Queue().Model().Add(
                    MakeQueueItem(path, WholeFileSettings(settings, width, height, duration_us), Queue().Model()));
                LogEvent(QStringLiteral("-> Added to the queue: ") +
                         QDir::toNativeSeparators(Queue().Model().Find(id)->Output));
            } catch (const std::exception& error) {
                LogEvent(QStringLiteral("-> Not added to the queue: ") + QDir::toNativeSeparators(path) +
                         QStringLiteral(": ") + QString::fromUtf8(error.what()));
            }
        },
        [this](const QString& path, const QString& reason) {
            LogEvent(QStringLiteral("-> Not added to the queue: ") + QDir::toNativeSeparators(path) +
                     QStringLiteral(": ") + reason);
        });
}

} // namespace reclip
