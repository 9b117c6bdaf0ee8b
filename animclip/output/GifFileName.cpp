/*
 * Gives Save As names ".gif" unless one already ends as shown.
 */
#include "animclip/output/GifFileName.h"

namespace animclip {

QString WithGifExtension(const QString& fileName)
{
    const qsizetype length = fileName.size();
    // The length test also keeps at(length - 4) from a negative index.
    if (length <= 4 || fileName.at(length - 4) != u'.') {
        return fileName + QStringLiteral(".gif");
    }
    return fileName;
}

} // namespace animclip
