#pragma once

#include <QString>

namespace shell {

// The numeric ids of the shell special folders the programs use.
namespace folder_id {
inline constexpr int Documents = 5;
inline constexpr int MyVideos = 14;
inline constexpr int AppData = 26;
inline constexpr int MyPictures = 39;
} // namespace folder_id

// Whether `folderId` is one of the ids above.
bool IsKnownSpecialFolder(int folderId);

// The path of a special folder, made if it is missing (parents included, the
// way the desktop shell makes its own folders). Empty when the folder has no
// location on this system or cannot be made.
QString SpecialFolderPath(int folderId);

} // namespace shell
