#pragma once

#include <QString>
#include <QStringList>

namespace shell {

// True when `path` names an existing directory.
bool IsFolder(const QString& path);

// Makes base/levels[0]/levels[1]/... one level at a time, parent first, each
// only when it is not already a directory. Whether a level could be made is
// not checked: callers test the result with IsFolder where it matters.
// Returns the deepest path.
QString MakeFolders(const QString& base, const QStringList& levels);

} // namespace shell
