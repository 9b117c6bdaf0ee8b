#pragma once

#include <QLocale>
#include <QString>

namespace shell {

// The format of the events log's time prefix: the locale's long time format
// (12- or 24-hour clock, the AM/PM designator where the region places it)
// without its time-zone and fraction-of-second parts and the separators that
// only belonged to them. The result is a QLocale/QTime format string.
QString TimePrefixFormat(const QLocale& locale);

// The same reduction applied to any QTime format string.
QString WithoutZoneAndFraction(const QString& timeFormat);

} // namespace shell
