/*
 * A non-modal queue window that mirrors a JobQueue in a list and sends its commands to the queue
 * or to the QueueRunner. The constructor builds the widgets, then connects the queue's Changed
 * signal to a full rebuild, Progressed to a single row's update and the runner's RunEnded to the
 * button states. Each row keeps its item's id in the file column, so the selection is found again
 * after a rebuild, and rows are made in queue order so a queue row index addresses the same list
 * row. Every row update and button update also rewrites the total line, and local files dropped on
 * the window go to the addFiles callback.
 */
#include "reclip/TQueueForm.h"

#include "reclip/JobQueue.h"
#include "reclip/QueueRunner.h"
#include "shell/Desktop.h"
#include "shell/Dialogs.h"
#include "shell/FileDialog.h"
#include "shell/NamedControls.h"
#include "shell/TimeText.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace reclip {
namespace {

// The role under which each row's file column keeps its queue item id.
constexpr int kIdRole = Qt::UserRole;

// Only URLs naming an existing regular local file are kept; a null payload, other schemes and
// folders give an empty list.
QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (!data || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).isFile()) {
            paths << url.toLocalFile();
        }
    }
    return paths;
}

} // namespace

// Milliseconds become microseconds for Int64toTimeString, with negative times shown as zero.
QString QueueTimeText(std::optional<qint64> time_ms)
{
    if (!time_ms) {
        return QStringLiteral("--:--:--");
    }
    return shell::Int64toTimeString(std::max<qint64>(0, *time_ms) * 1000);
}

TQueueForm::TQueueForm(JobQueue& queue, QueueRunner& runner, shell::Desktop& desktop, shell::Dialogs& dialogs,
                       AddFiles addFiles, QWidget* parent)
    : QDialog(parent)
    , queue_(queue)
    , runner_(runner)
    , desktop_(desktop)
    , dialogs_(dialogs)
    , addFiles_(std::move(addFiles))
{
    setObjectName(QStringLiteral("TQueueForm"));
    setWindowTitle(QStringLiteral("Queue"));
    setModal(false);
    setAcceptDrops(true);
    // The widgets must exist before the signals and the first Refresh reach them.
    Build();
    connect(&queue_, &JobQueue::Changed, this, &TQueueForm::Refresh);
    connect(&queue_, &JobQueue::Progressed, this, &TQueueForm::RefreshItem);
    connect(&runner_, &QueueRunner::RunEnded, this, &TQueueForm::UpdateButtons);
    Refresh();
}

void TQueueForm::Build()
{
    auto* layout = new QVBoxLayout(this);
    lblQueueFolder_ = new QLabel(this);
    lblQueueFolder_->setObjectName(QStringLiteral("lblQueueFolder"));
    // The folder path can be selected and copied but not edited.
    lblQueueFolder_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lblQueueFolder_);

    lstQueue_ = new QTreeWidget(this);
    lstQueue_->setObjectName(QStringLiteral("lstQueue"));
    lstQueue_->setRootIsDecorated(false);
    // At most one row is selected, which SelectedId and the buttons rely on.
    lstQueue_->setSelectionMode(QAbstractItemView::SingleSelection);
    lstQueue_->setHeaderLabels({QStringLiteral("File"), QStringLiteral("Profile"), QStringLiteral("State"),
                                QStringLiteral("Elapsed"), QStringLiteral("Time left")});
    lstQueue_->header()->setStretchLastSection(false);
    // Only the file column stretches; the other columns keep their widths.
    lstQueue_->header()->setSectionResizeMode(ColFile, QHeaderView::Stretch);
    // Drops land on the window, also over the list.
    lstQueue_->setAcceptDrops(false);
    // The view and its viewport both refuse drops, so a drag over the list reaches the dialog's
    // own handlers.
    lstQueue_->viewport()->setAcceptDrops(false);
    layout->addWidget(lstQueue_, 1);

    lblQueueTotal_ = new QLabel(this);
    lblQueueTotal_->setObjectName(QStringLiteral("lblQueueTotal"));
    layout->addWidget(lblQueueTotal_);

    auto* buttons = new QGridLayout;
    // The reference binds the member pointer that the loop below fills in for each entry.
    struct Button {
        QPushButton*& button;
        const char* name;
        const char* caption;
        void (TQueueForm::*handler)();
    };
    const Button rows[] = {
        {btnStart_, "btnQueueStart", "Start", &TQueueForm::StartClick},
        {btnStop_, "btnQueueStop", "Stop", &TQueueForm::StopClick},
        {btnStopAll_, "btnQueueStopAll", "Stop All", &TQueueForm::StopAllClick},
        {btnRemove_, "btnQueueRemove", "Remove", &TQueueForm::RemoveClick},
        {btnUp_, "btnQueueUp", "Up", &TQueueForm::UpClick},
        {btnDown_, "btnQueueDown", "Down", &TQueueForm::DownClick},
        {btnOpen_, "btnQueueOpen", "Open", &TQueueForm::OpenClick},
        {btnOpenFolder_, "btnQueueOpenFolder", "Open Folder", &TQueueForm::OpenFolderClick},
        {btnChangeFolder_, "btnQueueChangeFolder", "Change Folder", &TQueueForm::ChangeFolderClick},
    };
    // The buttons fill a grid five wide: entries 0 to 4 make row 0 and entries 5 to 8 row 1,
    // Change Folder landing in column 3.
    int index = 0;
    for (const Button& row : rows) {
        row.button = shell::MakeButton(this, row.name, QString::fromLatin1(row.caption));
        // With auto-default off, Enter in the dialog presses no button.
        row.button->setAutoDefault(false);
        connect(row.button, &QPushButton::clicked, this, row.handler);
        buttons->addWidget(row.button, index / 5, index % 5);
        ++index;
    }
    layout->addLayout(buttons);
    // A change of selection re-evaluates which commands apply.
    connect(lstQueue_, &QTreeWidget::itemSelectionChanged, this, &TQueueForm::UpdateButtons);
    resize(720, 360);
}

std::optional<qint64> TQueueForm::SelectedId() const
{
    const QList<QTreeWidgetItem*> selected = lstQueue_->selectedItems();
    if (selected.isEmpty()) {
        return std::nullopt;
    }
    // The first selected row's id, the only one under single selection; nothing when no row is
    // selected.
    return selected.front()->data(ColFile, kIdRole).toLongLong();
}

// A linear scan by id; an id with no row leaves the selection as it is.
void TQueueForm::Select(qint64 id)
{
    for (int row = 0; row < lstQueue_->topLevelItemCount(); ++row) {
        QTreeWidgetItem* line = lstQueue_->topLevelItem(row);
        if (line->data(ColFile, kIdRole).toLongLong() == id) {
            lstQueue_->setCurrentItem(line);
            line->setSelected(true);
            return;
        }
    }
}

void TQueueForm::Refresh()
{
    // Taken before clear(), which drops the selection along with the rows.
    const std::optional<qint64> selected = SelectedId();
    lblQueueFolder_->setText(QStringLiteral("Output folder: ") + QDir::toNativeSeparators(queue_.OutputFolder()));
    lstQueue_->clear();
    // Rows are made in queue order, which RefreshItem relies on when it maps an id to a row
    // through RowOf.
    for (const QueueItem& item : queue_.Items()) {
        auto* line = new QTreeWidgetItem(lstQueue_);
        line->setData(ColFile, kIdRole, item.Id);
        line->setText(ColFile, QFileInfo(item.Output).fileName());
        line->setToolTip(ColFile, QDir::toNativeSeparators(item.Source) + QStringLiteral(" -> ") +
                                      QDir::toNativeSeparators(item.Output));
        line->setText(ColProfile, item.ProfileName);
    }
    // Each call also rewrites the total line.
    for (const QueueItem& item : queue_.Items()) {
        RefreshItem(item.Id);
    }
    if (selected) {
        Select(*selected);
    }
    UpdateButtons();
}

void TQueueForm::RefreshItem(qint64 id)
{
    const int row = queue_.RowOf(id);
    // An id not in the queue (RowOf below 0) or a row not yet in the list changes nothing.
    QTreeWidgetItem* line = row >= 0 ? lstQueue_->topLevelItem(row) : nullptr;
    if (!line) {
        return;
    }
    const QueueItem& item = queue_.Items()[static_cast<std::size_t>(row)];
    line->setText(ColState, StateText(item));
    line->setToolTip(ColState, StateText(item));
    const bool started = item.State != QueueState::Waiting;
    // Elapsed stays blank until an item leaves Waiting; time left shows only while Converting.
    line->setText(ColElapsed, started ? QueueTimeText(item.Elapsed_ms) : QString());
    line->setText(ColLeft, item.State == QueueState::Converting ? QueueTimeText(item.Left_ms) : QString());
    RefreshTotal();
}

QString TQueueForm::TotalText() const
{
    // One counter per state, indexed by the state's integer value.
    int counts[5] = {0, 0, 0, 0, 0};
    qint64 elapsed_ms = 0;
    // The media of the items that are or will be converted, and how much of
    // it is.
    qint64 media_us = 0;
    qint64 converted_us = 0;
    for (const QueueItem& item : queue_.Items()) {
        ++counts[static_cast<int>(item.State)];
        if (item.State != QueueState::Waiting) {
            elapsed_ms += item.Elapsed_ms;
        }
        // Failed and stopped items are left out of the media, so they neither raise nor lower the
        // percentage.
        if (item.State == QueueState::Done || item.State == QueueState::Converting ||
            item.State == QueueState::Waiting) {
            media_us += item.Length_us;
            // A done item counts in full, the others by PercentDone. Example: 60 s done and 60 s
            // converting at 50 % give 90 s of 120 s, so 75 %.
            converted_us += item.State == QueueState::Done ? item.Length_us
                                                           : item.Length_us * PercentDone(item) / 100;
        }
    }
    const auto count = [&counts](QueueState state) { return counts[static_cast<int>(state)]; };
    // While anything waits or converts the percentage stops at 99, so 100 appears only when none
    // is left and some media was counted; without media it is 0.
    const bool anythingLeft = count(QueueState::Waiting) + count(QueueState::Converting) > 0;
    const qint64 percent = media_us > 0 ? converted_us * 100 / media_us : 0;
    return QStringLiteral("Queue: %1 % - %2 converting, %3 waiting, %4 done, %5 failed, %6 stopped - elapsed %7 - "
                          "time left %8")
        .arg(anythingLeft ? std::min<qint64>(percent, 99) : (media_us > 0 ? 100 : 0))
        .arg(count(QueueState::Converting))
        .arg(count(QueueState::Waiting))
        .arg(count(QueueState::Done))
        .arg(count(QueueState::Failed))
        .arg(count(QueueState::Stopped))
        .arg(QueueTimeText(elapsed_ms))
        .arg(anythingLeft ? QueueTimeText(runner_.QueueLeft_ms()) : QueueTimeText(0));
}

void TQueueForm::RefreshTotal()
{
    lblQueueTotal_->setText(TotalText());
}

void TQueueForm::UpdateButtons()
{
    const std::optional<qint64> id = SelectedId();
    const QueueItem* item = id ? queue_.Find(*id) : nullptr;
    const bool waiting = item && item->State == QueueState::Waiting;
    // Start needs an idle runner and a waiting item, Stop an item being converted, Stop All a
    // running runner.
    btnStart_->setEnabled(!runner_.Running() && queue_.NextWaiting().has_value());
    btnStop_->setEnabled(runner_.CurrentId().has_value());
    btnStopAll_->setEnabled(runner_.Running());
    // Any selected item can be removed except the one being converted.
    btnRemove_->setEnabled(item && item->State != QueueState::Converting);
    // Only a waiting item moves, and never past either end of the queue.
    btnUp_->setEnabled(waiting && queue_.RowOf(*id) > 0);
    btnDown_->setEnabled(waiting && queue_.RowOf(*id) + 1 < static_cast<int>(queue_.Items().size()));
    // Open Folder and Change Folder are never disabled.
    btnOpen_->setEnabled(item && item->State == QueueState::Done);
    RefreshTotal();
}

void TQueueForm::StartClick()
{
    runner_.Start();
    // The buttons are refreshed at once because the runner's state has changed.
    UpdateButtons();
}

void TQueueForm::StopClick()
{
    runner_.StopCurrent();
    UpdateButtons();
}

void TQueueForm::StopAllClick()
{
    runner_.StopAll();
    UpdateButtons();
}

void TQueueForm::RemoveClick()
{
    if (const std::optional<qint64> id = SelectedId()) {
        // No refresh happens here: the list is rebuilt when the queue emits Changed.
        queue_.Remove(*id);
    }
}

void TQueueForm::UpClick()
{
    if (const std::optional<qint64> id = SelectedId()) {
        queue_.MoveUp(*id);
    }
}

void TQueueForm::DownClick()
{
    if (const std::optional<qint64> id = SelectedId()) {
        queue_.MoveDown(*id);
    }
}

void TQueueForm::OpenClick()
{
    const std::optional<qint64> id = SelectedId();
    const QueueItem* item = id ? queue_.Find(*id) : nullptr;
    // Only a done item whose output file still exists is opened, through the desktop's handler for
    // that file.
    if (item && item->State == QueueState::Done && QFileInfo(item->Output).isFile()) {
        desktop_.OpenUrl(QUrl::fromLocalFile(item->Output));
    }
}

void TQueueForm::OpenFolderClick()
{
    // The folder is created first so that opening it has a target.
    QDir().mkpath(queue_.OutputFolder());
    desktop_.OpenUrl(QUrl::fromLocalFile(queue_.OutputFolder()));
}

void TQueueForm::ChangeFolderClick()
{
    shell::FileDialog dialog;
    dialog.mode = shell::FileDialog::Mode::Folder;
    dialog.Title = QStringLiteral("Select folder");
    dialog.InitialDir = queue_.OutputFolder();
    // The choice is taken only if the dialog was accepted and the path is an existing folder.
    if (dialogs_.Execute(dialog, this) && QFileInfo(dialog.FileName).isDir()) {
        queue_.SetOutputFolder(dialog.FileName);
    }
}

void TQueueForm::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag is accepted only if it carries at least one local file, so drops of anything else
    // never arrive.
    if (!LocalFiles(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TQueueForm::dropEvent(QDropEvent* event)
{
    // The files are read again from the drop's own data.
    const QStringList paths = LocalFiles(event->mimeData());
    if (paths.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    // The callback may be empty; the drop is still accepted and the files go nowhere.
    if (addFiles_) {
        addFiles_(paths);
    }
}

} // namespace reclip
