/*
 * Parses media-probe's command line and skips element 0, the program name. Each option takes the
 * following word as its value, the first bare word becomes the file, and anything else stops
 * parsing with NotUnderstood. Numeric values are checked twice: first that they convert, then that
 * they lie within kMaxSeek_ms or kMaxPlay_s.
 */
#include "media/probe/ProbeArguments.h"

#include <cmath>

namespace media {

namespace {

bool SeekInRange(qint64 seek_ms)
{
    return seek_ms >= -ProbeArguments::kMaxSeek_ms && seek_ms <= ProbeArguments::kMaxSeek_ms;
}

bool PlayInRange(double play_s)
{
    // Accepts 0 up to one day in seconds; NaN and infinities are rejected.
    return std::isfinite(play_s) && play_s >= 0 && play_s <= ProbeArguments::kMaxPlay_s;
}

} // namespace

ProbeArguments::Verdict ProbeArguments::Parse(const QStringList& arguments, ProbeArguments& parsed, QString& error)
{
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& word = arguments[i];
        // An option with no word after it falls through to the last branch; for example, a
        // trailing "--seek" is not understood.
        const bool hasValue = i + 1 < arguments.size();
        bool ok = true;
        bool inRange = true;
        if (word == "--seek" && hasValue) {
            parsed.seek_ms = arguments[++i].toLongLong(&ok);
            // !ok is tested before !inRange, so a value that does not convert is reported as not
            // understood rather than as out of range.
            inRange = SeekInRange(*parsed.seek_ms);
        } else if (word == "--grab" && hasValue) {
            parsed.grabPath = arguments[++i];
        } else if (word == "--filters" && hasValue) {
            parsed.filters = arguments[++i];
        } else if (word == "--play" && hasValue) {
            parsed.play_s = arguments[++i].toDouble(&ok);
            inRange = PlayInRange(*parsed.play_s);
        } else if (!word.startsWith("--") && parsed.file.isEmpty()) {
            parsed.file = word;
        } else {
            ok = false;
        }
        if (!ok) {
            error = "Cannot understand \"" + word + "\"";
            return Verdict::NotUnderstood;
        }
        if (!inRange) {
            // Only --seek and --play can clear inRange, so the option word picks the message;
            // arguments[i] is the value because i was already advanced past the option.
            error = word == "--seek"
                        ? QString("--seek %1 is out of range: milliseconds from -%2 to %2")
                              .arg(arguments[i])
                              .arg(kMaxSeek_ms)
                        : QString("--play %1 is out of range: seconds from 0 to %2")
                              .arg(arguments[i])
                              .arg(kMaxPlay_s);
            return Verdict::OutOfRange;
        }
    }
    if (parsed.file.isEmpty()) {
        error = "No file named";
        return Verdict::NotUnderstood;
    }
    return Verdict::Understood;
}

} // namespace media
