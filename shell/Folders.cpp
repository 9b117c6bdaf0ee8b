/*
 * Checks for directories and builds nested folders one level at a time.
 */
#include "shell/Folders.h"

#include <QDir>
#include <QFileInfo>

namespace shell {

bool IsFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

QString MakeFolders(const QString& base, const QStringList& levels)
{
    QString path = base;
    for (const QString& level : levels) {
        path += u'/' + level;
        if (!IsFolder(path)) {
            // The result of mkdir is ignored; if a level fails, every deeper level fails too, and
            // the deepest path is still returned.
            QDir().mkdir(path);
        }
    }
    return path;
}

} // namespace shell
