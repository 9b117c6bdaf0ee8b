#pragma once

#include <QLocale>
#include <QStringList>
#include <QTime>

#include <functional>

namespace shell {

// The in-memory events log of one program run: an ordered list of text
// lines that only grows. Event lines start with the local time of day in the
// user's regional long time format (no date, zone or fraction), directly
// followed by the message; raw lines are kept as given. The log is never
// written to disk.
class EventsLog {
public:
    using Clock = std::function<QTime()>;

    static Clock SystemClock();

    explicit EventsLog(Clock clock = SystemClock(), const QLocale& locale = QLocale::system());

    // Time prefix + message. The message carries its program's arrow style.
    void LogEvent(const QString& message);
    // The text alone.
    void LogRaw(const QString& text);
    // Time prefix + "-> !!! ERROR: " + message + " CODELINEMARK: " + code.
    void LogError(const QString& message, const QString& code);

    const QStringList& Lines() const { return lines_; }
    QString TimePrefix() const;

    // Every line from now on is also handed to `copy` (nullptr: none). The
    // log itself stays in memory.
    using LineCopy = std::function<void(const QString& line)>;
    void CopyLinesTo(LineCopy copy) { copy_ = std::move(copy); }
private:
    void Append(const QString& line);

    Clock clock_;
    QLocale locale_;
    QString timeFormat_;
    QStringList lines_;
    LineCopy copy_;
};

} // namespace shell
