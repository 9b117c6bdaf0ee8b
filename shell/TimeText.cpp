/*
 * Formats durations as zero-padded hours, minutes and seconds, and turns times of day into
 * millisecond or microsecond counts. Both text functions cut their input down to whole seconds and
 * share SecondsToText.
 */
#include "shell/TimeText.h"

#include <cstdint>
#include <limits>

namespace shell {
namespace {

QString SecondsToText(qint64 seconds)
{
    // Division truncates toward zero and "%.2lld" pads to two digits: 3725 gives "01:02:05", while
    // -61 gives "00:-01:-01".
    const qint64 hours = (seconds / 60) / 60;
    const qint64 minutes = (seconds / 60) % 60;
    const qint64 rest = seconds % 60;
    return QString::asprintf("%.2lld:%.2lld:%.2lld", static_cast<long long>(hours), static_cast<long long>(minutes),
                             static_cast<long long>(rest));
}

} // namespace

QString IntToTimeStr(qint32 milliseconds)
{
    return SecondsToText(milliseconds / 1000);
}

QString Int64toTimeString(qint64 microseconds)
{
    return SecondsToText(microseconds / 1000000);
}

std::optional<qint32> MillisecondsOfDay(const QTime& timeOfDay)
{
    if (!timeOfDay.isValid()) {
        return std::nullopt;
    }
    return timeOfDay.msecsSinceStartOfDay();
}

std::optional<qint64> MicrosecondsOfDay(const QTime& timeOfDay)
{
    const auto milliseconds = MillisecondsOfDay(timeOfDay);
    if (!milliseconds) {
        return std::nullopt;
    }
    constexpr std::uint32_t kFactor = 1000;
    const auto value = static_cast<std::uint32_t>(*milliseconds);
    // Checking before multiplying keeps the product within 32 bits: 4294967 ms times 1000 still
    // fits, but 4294968 would not.
    if (value > std::numeric_limits<std::uint32_t>::max() / kFactor) {
        return std::nullopt;
    }
    return static_cast<qint64>(value * kFactor);
}

} // namespace shell
