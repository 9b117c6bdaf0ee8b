/*
 * Makes each named clip once in the temporary folder and caches its path; a failed make is not
 * cached, so it is tried again.
 */
#include "ClipFolder.h"

QString ClipFolder::Clip(const QString& name, const testsupport::ClipOptions& options, QString& error)
{
    if (made_.contains(name))
        return made_.value(name);
    const QString path = dir_.filePath(name);
    error = testsupport::MakeClip(path, options);
    if (!error.isEmpty())
        return QString();
    made_.insert(name, path);
    return path;
}
