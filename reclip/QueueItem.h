#pragma once

#include "media/ffplayer/EncoderRecords.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace reclip {

// Where an item of the job queue stands.
enum class QueueState { Waiting, Converting, Done, Failed, Stopped };

// One job of the queue: what it converts, into which file, with which
// options, and how far it has come. Times of the media in microseconds,
// wall times in milliseconds.
struct QueueItem {
    // Unique within the queue, kept across restarts.
    qint64 Id = 0;
    QString Source;
    QString Output;
    // The title of the profile the options came from.
    QString ProfileName;
    media::TInputOptions JobInput;
    media::TOutputOptions JobOutput;
    // Media time the item converts; 0 while unknown.
    qint64 Length_us = 0;
    QueueState State = QueueState::Waiting;
    // Why the item failed.
    QString Reason;
    // Media time converted so far, and the wall time spent on the item.
    qint64 Converted_us = 0;
    qint64 Elapsed_ms = 0;
    // Wall time still needed, finishing the file included; none while unknown.
    std::optional<qint64> Left_ms;
    // The media is all converted and the file is being finished.
    bool Finishing = false;
};

// The state as the queue window shows it: "Waiting", "Converting 42 %",
// "Finishing", "Done", "Failed: " + reason, "Stopped".
QString StateText(const QueueItem& item);

// Percentage of the media converted, 0 to 100 (100 only when done).
int PercentDone(const QueueItem& item);

// The state as stored in the queue file, and back (unknown words: waiting).
QString StateName(QueueState state);
QueueState StateFromName(const QString& name);

} // namespace reclip
