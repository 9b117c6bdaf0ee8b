/*
 * Hands out paths inside one temporary folder. Clip makes a clip through MakeClip once per name
 * and then returns the cached path. File writes the given bytes under a name on every call, and
 * NotAVideo uses it.
 */
#include "ClipShelf.h"

#include <QFile>

namespace testsupport {

QString ClipShelf::Clip(const QString& name, const ClipOptions& options, QString& error)
{
    // A name already made returns its cached path at once, whatever `options` now asks for.
    if (const auto found = made_.constFind(name); found != made_.constEnd()) {
        return *found;
    }
    const QString path = dir_.filePath(name);
    error = MakeClip(path, options);
    if (!error.isEmpty()) {
        return {};
    }
    made_.insert(name, path);
    return path;
}

QString ClipShelf::File(const QString& name, const QByteArray& bytes)
{
    const QString path = dir_.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        file.write(bytes);
    }
    return path;
}

QString ClipShelf::NotAVideo()
{
    return File(QStringLiteral("letter.mp4"), "Dear reader, this is no video at all.\n");
}

} // namespace testsupport
