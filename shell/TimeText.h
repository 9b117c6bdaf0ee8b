#pragma once

#include <QString>
#include <QTime>

#include <optional>

// Times as texts and back. animclip counts 32-bit signed milliseconds,
// reclip 64-bit signed microseconds.
namespace shell {

// Hours, minutes and seconds of `milliseconds` (truncated to whole seconds),
// each at least two digits, joined by ":"; hours are not wrapped
// (100 hours give "100:00:00"). Negative values keep their sign in each part.
QString IntToTimeStr(qint32 milliseconds);

// The same text for a time in microseconds.
QString Int64toTimeString(qint64 microseconds);

// Milliseconds since midnight of a time of day; nothing for an invalid time.
std::optional<qint32> MillisecondsOfDay(const QTime& timeOfDay);

// Microseconds since midnight of a time of day. The milliseconds are
// multiplied by 1000 in unsigned 32-bit arithmetic, so only times up to
// 01:11:34.967 convert; later times, and invalid ones, give nothing.
std::optional<qint64> MicrosecondsOfDay(const QTime& timeOfDay);

} // namespace shell
