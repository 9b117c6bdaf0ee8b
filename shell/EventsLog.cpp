/*
 * Keeps the log lines. Each event gets the clock's time in the locale format computed once at
 * construction, is appended, then is handed to the optional copy hook.
 */
#include "shell/EventsLog.h"

#include "shell/TimePrefixFormat.h"

#include <utility>

namespace shell {

EventsLog::Clock EventsLog::SystemClock()
{
    // Reads the wall clock at each call, so every event line gets its own time.
    return [] { return QTime::currentTime(); };
}

EventsLog::EventsLog(Clock clock, const QLocale& locale)
    : clock_(std::move(clock)), locale_(locale), timeFormat_(TimePrefixFormat(locale))
{
}

QString EventsLog::TimePrefix() const
{
    return locale_.toString(clock_(), timeFormat_);
}

void EventsLog::Append(const QString& line)
{
    lines_.append(line);
    if (copy_) {
        copy_(line);
    }
}

void EventsLog::LogEvent(const QString& message)
{
    Append(TimePrefix() + message);
}

void EventsLog::LogRaw(const QString& text)
{
    Append(text);
}

void EventsLog::LogError(const QString& message, const QString& code)
{
    LogEvent(QStringLiteral("-> !!! ERROR: ") + message + QStringLiteral(" CODELINEMARK: ") + code);
}

} // namespace shell
