/*
 * Keeps the ordered list of queue items and hands out their ids. Items are addressed by id: Find,
 * FindItem and RowOf turn an id into the item or its row by a linear search. The methods that
 * change an item ignore an unknown id or return false for it. Kept changes emit Changed, while
 * SetProgress emits only Progressed. nextId_ only grows while items are added, so an id is not
 * reused after its item is removed.
 */
#include "reclip/JobQueue.h"

#include <QFileInfo>

#include <algorithm>
#include <set>
#include <utility>

namespace reclip {

JobQueue::JobQueue(QObject* parent)
    : QObject(parent)
{
}

const QueueItem* JobQueue::Find(qint64 id) const
{
    const auto found = std::find_if(items_.begin(), items_.end(), [id](const QueueItem& item) { return item.Id == id; });
    return found == items_.end() ? nullptr : &*found;
}

QueueItem* JobQueue::FindItem(qint64 id)
{
    // The non-const lookup reuses the const search and drops const from its result, which points
    // into items_.
    return const_cast<QueueItem*>(std::as_const(*this).Find(id));
}

int JobQueue::RowOf(qint64 id) const
{
    const QueueItem* item = Find(id);
    // The row is the item's offset from the start of the vector.
    return item ? static_cast<int>(item - items_.data()) : -1;
}

void JobQueue::SetOutputFolder(const QString& folder)
{
    if (folder == outputFolder_) {
        return;
    }
    outputFolder_ = folder;
    emit Changed();
}

qint64 JobQueue::Add(QueueItem item)
{
    item.Id = nextId_++;
    item.State = QueueState::Waiting;
    items_.push_back(std::move(item));
    emit Changed();
    return items_.back().Id;
}

bool JobQueue::Remove(qint64 id)
{
    const int row = RowOf(id);
    if (row < 0 || items_[static_cast<std::size_t>(row)].State == QueueState::Converting) {
        return false;
    }
    items_.erase(items_.begin() + row);
    emit Changed();
    return true;
}

bool JobQueue::Swap(int row, int other)
{
    // Only the moved item must be waiting; the neighbour it trades places with may be in any
    // state. row needs no upper check because it comes from RowOf.
    if (row < 0 || other < 0 || other >= static_cast<int>(items_.size()) ||
        items_[static_cast<std::size_t>(row)].State != QueueState::Waiting) {
        return false;
    }
    std::swap(items_[static_cast<std::size_t>(row)], items_[static_cast<std::size_t>(other)]);
    emit Changed();
    return true;
}

bool JobQueue::MoveUp(qint64 id)
{
    const int row = RowOf(id);
    // At the top, row - 1 is -1 and Swap refuses. An unknown id gives row -1 and is refused as
    // well.
    return Swap(row, row - 1);
}

bool JobQueue::MoveDown(qint64 id)
{
    const int row = RowOf(id);
    return row >= 0 && Swap(row, row + 1);
}

std::optional<qint64> JobQueue::NextWaiting() const
{
    for (const QueueItem& item : items_) {
        if (item.State == QueueState::Waiting) {
            return item.Id;
        }
    }
    return std::nullopt;
}

void JobQueue::SetState(qint64 id, QueueState state, const QString& reason)
{
    QueueItem* item = FindItem(id);
    if (!item) {
        return;
    }
    item->State = state;
    // A reason given with any state but Failed is dropped.
    item->Reason = state == QueueState::Failed ? reason : QString();
    item->Finishing = false;
    if (state == QueueState::Converting || state == QueueState::Waiting) {
        item->Converted_us = 0;
        item->Elapsed_ms = 0;
        item->Left_ms.reset();
    } else {
        // Any other state leaves 0 ms to go rather than an unknown remainder.
        item->Left_ms = 0;
    }
    emit Changed();
}

void JobQueue::SetOutput(qint64 id, const QString& output)
{
    QueueItem* item = FindItem(id);
    if (!item) {
        return;
    }
    item->Output = output;
    item->JobOutput.FileName = output;
    emit Changed();
}

void JobQueue::SetProgress(qint64 id, qint64 converted_us, qint64 length_us, qint64 elapsed_ms,
                           std::optional<qint64> left_ms, bool finishing)
{
    QueueItem* item = FindItem(id);
    if (!item) {
        return;
    }
    item->Converted_us = converted_us;
    // A length of 0 or less keeps the one already stored.
    if (length_us > 0) {
        item->Length_us = length_us;
    }
    item->Elapsed_ms = elapsed_ms;
    item->Left_ms = left_ms;
    item->Finishing = finishing;
    emit Progressed(id);
}

void JobQueue::Restore(std::vector<QueueItem> items, const QString& outputFolder)
{
    items_ = std::move(items);
    outputFolder_ = outputFolder;
    // nextId_ is first set above every stored id, so an id handed out below cannot clash with any
    // item, whether kept or renumbered. Example: ids 3, 3, 0 become 3, 4, 5.
    nextId_ = 1;
    for (const QueueItem& item : items_) {
        nextId_ = std::max(nextId_, item.Id + 1);
    }
    // A file edited by hand may lack ids or repeat them: those get new ones.
    std::set<qint64> seen;
    for (QueueItem& item : items_) {
        if (item.Id <= 0 || !seen.insert(item.Id).second) {
            item.Id = nextId_++;
            seen.insert(item.Id);
        }
    }
    for (QueueItem& item : items_) {
        if (item.State == QueueState::Converting) {
            item.State = QueueState::Waiting;
            item.Converted_us = 0;
            item.Elapsed_ms = 0;
            item.Left_ms.reset();
            item.Finishing = false;
        }
    }
    emit Changed();
}

bool JobQueue::OutputTaken(const QString& path) const
{
    // Paths are compared as exact text of their absolute forms, so a relative path matches its
    // absolute equivalent.
    const QString wanted = QFileInfo(path).absoluteFilePath();
    return std::any_of(items_.begin(), items_.end(), [&wanted](const QueueItem& item) {
        return QFileInfo(item.Output).absoluteFilePath() == wanted;
    });
}

} // namespace reclip
