/*
 * Turns a queue item's state and progress into the texts the queue window shows, and into the
 * words stored in the queue file and back, with one name table serving both directions.
 */
#include "reclip/QueueItem.h"

#include <algorithm>
#include <array>
#include <utility>

namespace reclip {
namespace {

// One pair per QueueState value, so StateName and StateFromName stay the inverse of each other.
constexpr std::array<std::pair<QueueState, const char*>, 5> kStateNames{{
    {QueueState::Waiting, "waiting"},
    {QueueState::Converting, "converting"},
    {QueueState::Done, "done"},
    {QueueState::Failed, "failed"},
    {QueueState::Stopped, "stopped"},
}};

} // namespace

int PercentDone(const QueueItem& item)
{
    if (item.State == QueueState::Done) {
        return 100;
    }
    // An unknown length or no progress yet both read as 0 %, and the division below never sees a
    // zero length.
    if (item.Length_us <= 0 || item.Converted_us <= 0) {
        return 0;
    }
    // 100 % stands for a finished file: the media converted alone gives 99.
    const qint64 percent = std::min(item.Converted_us, item.Length_us) * 100 / item.Length_us;
    return static_cast<int>(std::min<qint64>(percent, 99));
}

QString StateText(const QueueItem& item)
{
    switch (item.State) {
    case QueueState::Waiting:
        return QStringLiteral("Waiting");
    case QueueState::Converting:
        if (item.Finishing) {
            return QStringLiteral("Finishing");
        }
        return QStringLiteral("Converting %1 %").arg(PercentDone(item));
    case QueueState::Done:
        return QStringLiteral("Done");
    case QueueState::Failed:
        return QStringLiteral("Failed: ") + item.Reason;
    case QueueState::Stopped:
        return QStringLiteral("Stopped");
    }
    return {};
}

QString StateName(QueueState state)
{
    for (const auto& [value, name] : kStateNames) {
        if (value == state) {
            return QLatin1String(name);
        }
    }
    // Fallback for a value outside the table.
    return QStringLiteral("waiting");
}

QueueState StateFromName(const QString& name)
{
    for (const auto& [value, text] : kStateNames) {
        if (name == QLatin1String(text)) {
            return value;
        }
    }
    return QueueState::Waiting;
}

} // namespace reclip
