#pragma once

#include "reclip/QueueItem.h"

#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace reclip {

// The job queue: items in the order they run, and the folder new items
// write into. Changed() follows every change that is kept (items added,
// removed, moved, their state, the folder); Progressed() follows the figures
// of a running item, which are not kept.
class JobQueue : public QObject {
    Q_OBJECT
public:
    explicit JobQueue(QObject* parent = nullptr);

    const std::vector<QueueItem>& Items() const { return items_; }
    const QueueItem* Find(qint64 id) const;
    int RowOf(qint64 id) const;

    const QString& OutputFolder() const { return outputFolder_; }
    void SetOutputFolder(const QString& folder);

    // Appends `item` as waiting under a new id; returns the id.
    qint64 Add(QueueItem item);
    // Removes an item that is not converting; false otherwise.
    bool Remove(qint64 id);
    // Moves a waiting item one place up or down among the items; false when
    // it is not waiting or already at that end.
    bool MoveUp(qint64 id);
    bool MoveDown(qint64 id);

    // The first waiting item.
    std::optional<qint64> NextWaiting() const;

    // A new state; a reason goes with Failed. Converting clears the figures.
    void SetState(qint64 id, QueueState state, const QString& reason = {});
    // A new output file (when the planned one has been taken meanwhile).
    void SetOutput(qint64 id, const QString& output);
    // The figures of the converting item.
    void SetProgress(qint64 id, qint64 converted_us, qint64 length_us, qint64 elapsed_ms,
                     std::optional<qint64> left_ms, bool finishing);

    // Replaces everything (a queue read from its file). Converting items are
    // waiting again: whatever converted them has ended with the last run.
    void Restore(std::vector<QueueItem> items, const QString& outputFolder);

    // True when `path` is the output of an item (a file the queue will
    // write or has written).
    bool OutputTaken(const QString& path) const;

signals:
    void Changed();
    void Progressed(qint64 id);

private:
    QueueItem* FindItem(qint64 id);
    bool Swap(int row, int other);

    std::vector<QueueItem> items_;
    QString outputFolder_;
    qint64 nextId_ = 1;
};

} // namespace reclip
