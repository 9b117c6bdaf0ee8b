#pragma once

#include <optional>
#include <string>

namespace media {

// Looks at `path` before anything tries to open it: a missing file, one the
// user may not read (or a folder on the way the user may not enter), and
// anything that is not a regular file or a block device (a named pipe, a
// socket, a folder, a character device) give a one-line reason. Opening a
// named pipe would wait for a writer and never return; the others cannot be
// media files. nullopt when the path may be opened.
std::optional<std::string> PathRefusal(const std::string& path);

} // namespace media
