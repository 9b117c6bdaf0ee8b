/*
 * Maps the programs' numeric special-folder ids onto QStandardPaths locations and resolves them to
 * writable paths, creating a missing folder on demand. LocationOf is the one table that both
 * public functions consult, so any other id is unknown and gives an empty path.
 */
#include "shell/StandardFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <optional>

namespace shell {
namespace {

std::optional<QStandardPaths::StandardLocation> LocationOf(int folderId)
{
    switch (folderId) {
    case folder_id::Documents:
        return QStandardPaths::DocumentsLocation;
    case folder_id::MyVideos:
        return QStandardPaths::MoviesLocation;
    case folder_id::AppData:
        return QStandardPaths::GenericDataLocation;
    case folder_id::MyPictures:
        return QStandardPaths::PicturesLocation;
    default:
        return std::nullopt;
    }
}

} // namespace

bool IsKnownSpecialFolder(int folderId)
{
    return LocationOf(folderId).has_value();
}

QString SpecialFolderPath(int folderId)
{
    const auto location = LocationOf(folderId);
    if (!location) {
        return {};
    }
    const QString path = QStandardPaths::writableLocation(*location);
    if (path.isEmpty()) {
        return {};
    }
    // An existing folder skips mkpath; otherwise mkpath creates the parents too, and its failure
    // yields an empty path.
    if (!QFileInfo(path).isDir() && !QDir().mkpath(path)) {
        return {};
    }
    return path;
}

} // namespace shell
