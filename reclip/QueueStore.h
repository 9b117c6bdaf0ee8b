#pragma once

#include "reclip/QueueItem.h"

#include <QString>

#include <vector>

namespace reclip {

class JobQueue;

// The queue file's name, in the application data folder's
// Tavrelin/Vantorel folder.
inline constexpr const char* kQueueFileName = "Queue.json";

// Writes the queue as readable JSON: a temporary file beside `path` that
// replaces it once whole. False with the reason in `error`.
bool SaveQueue(const QString& path, const JobQueue& queue, QString& error);

// What a queue file holds.
struct StoredQueue {
    std::vector<QueueItem> Items;
    QString OutputFolder;
};

// Reads a queue file. A missing file is an empty queue; an unreadable or
// malformed one gives false with the reason.
bool LoadQueue(const QString& path, StoredQueue& stored, QString& error);

} // namespace reclip
