#pragma once

#include "reclip/JobOptions.h"
#include "reclip/QueueItem.h"

#include <QString>

namespace reclip {

class JobQueue;

// A queue item converting `source` with `settings`, built by the same
// FillJobOptions as Start, into a free file of the queue's output folder
// named by QueueOutputFile. Throws what FillJobOptions throws.
QueueItem MakeQueueItem(const QString& source, JobSettings settings, const JobQueue& queue);

// The settings of a whole file of `width` x `height` lasting `duration_us`:
// no crop, the whole length; profile and adjustments as in `settings`.
JobSettings WholeFileSettings(JobSettings settings, int width, int height, qint64 duration_us);

} // namespace reclip
