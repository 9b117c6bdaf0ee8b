/*
 * Chooses output file names for queue items. The base is the source name plus the trim times. The
 * first name that passes is used: it must have no file system entry, must not name the source, and
 * must not be claimed through the caller's taken callback. Otherwise " (2)", " (3)" and so on are
 * tried.
 */
#include "reclip/QueueOutputName.h"

#include "shell/TimeText.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>

namespace reclip {
namespace {

// Negative times are shown as 0.
QString TimeInName(qint64 time_us)
{
    // "00:00:05" with ":" replaced: colons are not allowed in Windows names.
    return shell::Int64toTimeString(std::max<qint64>(0, time_us)).replace(u':', u'-');
}

// Equal absolute paths are the same file. Otherwise both paths are resolved through links;
// canonicalFilePath is empty for a path that does not exist, so two missing paths never match that
// way.
bool SameFile(const QString& a, const QString& b)
{
    const QFileInfo left(a);
    const QFileInfo right(b);
    if (left.absoluteFilePath() == right.absoluteFilePath()) {
        return true;
    }
    const QString leftTarget = left.canonicalFilePath();
    return !leftTarget.isEmpty() && leftTarget == right.canonicalFilePath();
}

bool Free(const QString& path, const QString& source, const std::function<bool(const QString&)>& taken)
{
    // An entry of any kind (a dangling link too) keeps the name.
    const QFileInfo info(path);
    if (info.exists() || info.isSymLink()) {
        return false;
    }
    // taken may be empty, and then only the file system and the source decide.
    return !SameFile(path, source) && !(taken && taken(path));
}

} // namespace

QString QueueOutputBase(const QString& source, qint64 start_us, qint64 end_us)
{
    return QFileInfo(source).completeBaseName() + u' ' + TimeInName(start_us) + u'-' + TimeInName(end_us);
}

QString FreeOutputFile(const QString& path, const QString& source, const std::function<bool(const QString&)>& taken)
{
    if (Free(path, source, taken)) {
        return path;
    }
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString extension = suffix.isEmpty() ? QString() : u'.' + suffix;
    QString base = info.completeBaseName();
    // A name that already carries a number counts on from its base.
    static const QRegularExpression kNumbered(QStringLiteral("^(.*) \\((\\d+)\\)$"));
    const QRegularExpressionMatch numbered = kNumbered.match(base);
    if (numbered.hasMatch()) {
        base = numbered.captured(1);
    }
    const QDir folder = info.dir();
    // Counts up from 2 until a free name turns up; the loop has no upper bound.
    for (int number = 2;; ++number) {
        const QString candidate = folder.filePath(base + QStringLiteral(" (%1)").arg(number) + extension);
        if (Free(candidate, source, taken)) {
            return candidate;
        }
    }
}

QString QueueOutputFile(const QString& folder, const QString& source, qint64 start_us, qint64 end_us,
                        const QString& extension, const std::function<bool(const QString&)>& taken)
{
    // The extension is appended exactly as given, so it has to carry its own dot.
    const QString path = QDir(folder).filePath(QueueOutputBase(source, start_us, end_us) + extension);
    return FreeOutputFile(path, source, taken);
}

} // namespace reclip
