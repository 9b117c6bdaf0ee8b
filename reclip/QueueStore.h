#pragma once

#include "reclip/QueueItem.h"
#include "reclip/TimeLeft.h"

#include <QString>

#include <vector>

namespace reclip {

class JobQueue;

// The queue file's name, in the application data folder's
// Tavrelin/Vantorel folder.
inline constexpr const char* kQueueFileName = "Queue.json";

// Writes the queue as readable JSON, with the rates its conversions have
// shown per profile when given: a temporary file beside `path` that
// replaces it once whole. False with the reason in `error`.
bool SaveQueue(const QString& path, const JobQueue& queue, QString& error, const ConversionRates* rates = nullptr);

// What a queue file holds.
struct StoredQueue {
    std::vector<QueueItem> Items;
    QString OutputFolder;
    ConversionRates Rates;
};

// Reads a queue file. A missing file is an empty queue; an unreadable or
// malformed one gives false with the reason.
bool LoadQueue(const QString& path, StoredQueue& stored, QString& error);

} // namespace reclip
