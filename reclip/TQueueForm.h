#pragma once

#include <QDialog>
#include <QStringList>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace shell {
class Desktop;
class Dialogs;
} // namespace shell

namespace reclip {

class JobQueue;
class QueueRunner;

// The queue window: the items in order with their state, percentage,
// elapsed time and time left, the whole queue's figures, the output folder,
// and the commands on them. Files dropped on it are handed to `addFiles`.
class TQueueForm : public QDialog {
    Q_OBJECT
public:
    using AddFiles = std::function<void(const QStringList& paths)>;

    TQueueForm(JobQueue& queue, QueueRunner& runner, shell::Desktop& desktop, shell::Dialogs& dialogs,
               AddFiles addFiles, QWidget* parent = nullptr);

    // Column texts of the list, in order.
    enum Column { ColFile, ColProfile, ColState, ColElapsed, ColLeft, ColumnCount };

    QTreeWidget* lstQueue() const { return lstQueue_; }
    QLabel* lblQueueTotal() const { return lblQueueTotal_; }
    QLabel* lblQueueFolder() const { return lblQueueFolder_; }
    // The id of the selected item.
    std::optional<qint64> SelectedId() const;
    void Select(qint64 id);

    void StartClick();
    void StopClick();
    void StopAllClick();
    void RemoveClick();
    void UpClick();
    void DownClick();
    void OpenClick();
    void OpenFolderClick();
    void ChangeFolderClick();

    // The whole queue's line: "Queue: 42 % - 1 converting, 2 waiting, 3 done, 0 failed, 0 stopped -
    // elapsed 00:00:12 - time left 00:01:05". The percentage is of the media
    // of the items done, converting and waiting; 100 only when none is left.
    QString TotalText() const;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void Build();
    void Refresh();
    void RefreshItem(qint64 id);
    void RefreshTotal();
    void UpdateButtons();

    JobQueue& queue_;
    QueueRunner& runner_;
    shell::Desktop& desktop_;
    shell::Dialogs& dialogs_;
    AddFiles addFiles_;

    QTreeWidget* lstQueue_ = nullptr;
    QLabel* lblQueueTotal_ = nullptr;
    QLabel* lblQueueFolder_ = nullptr;
    QPushButton* btnStart_ = nullptr;
    QPushButton* btnStop_ = nullptr;
    QPushButton* btnStopAll_ = nullptr;
    QPushButton* btnRemove_ = nullptr;
    QPushButton* btnUp_ = nullptr;
    QPushButton* btnDown_ = nullptr;
    QPushButton* btnOpen_ = nullptr;
    QPushButton* btnOpenFolder_ = nullptr;
    QPushButton* btnChangeFolder_ = nullptr;
};

// A wall time as the queue window shows it ("00:01:05"); "--:--:--" when unknown.
QString QueueTimeText(std::optional<qint64> time_ms);

} // namespace reclip
