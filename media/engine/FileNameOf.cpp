/*
 * Keeps only the final path component: "/a/b/clip.mp4" gives "clip.mp4".
 */
#include "media/engine/FileNameOf.h"

#include <filesystem>

namespace media {

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace media
