/*
 * Parses a time edit's text into a time of day, accepting only three all-digit fields separated by
 * colons that form a valid time.
 */
#include "animclip/TimeOfDayText.h"

#include <QStringList>

namespace animclip {
namespace {

// Only a non-empty run of digits passes, so signs such as "+5" or "-1", which toInt would take,
// are refused; toInt's ok flag still rejects a digit string it cannot convert.
std::optional<int> Number(const QString& part)
{
    if (part.isEmpty()) {
        return std::nullopt;
    }
    for (const QChar c : part) {
        if (!c.isDigit()) {
            return std::nullopt;
        }
    }
    bool ok = false;
    const int value = part.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

std::optional<QTime> TimeOfDayOfText(const QString& text)
{
    // Blanks stand for untyped digits, so " 9:05:00" reads as "9:05:00", and a field that was all
    // blanks becomes empty and fails in Number.
    QString digits = text;
    digits.remove(u' ');
    const QStringList parts = digits.split(u':');
    if (parts.size() != 3) {
        return std::nullopt;
    }
    const std::optional<int> hours = Number(parts[0]);
    const std::optional<int> minutes = Number(parts[1]);
    const std::optional<int> seconds = Number(parts[2]);
    // isValid rejects hours above 23 and minutes or seconds above 59.
    if (!hours || !minutes || !seconds || !QTime::isValid(*hours, *minutes, *seconds)) {
        return std::nullopt;
    }
    return QTime(*hours, *minutes, *seconds);
}

} // namespace animclip
