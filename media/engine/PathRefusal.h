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

// Looks at the path an output is to be written to, before anything opens
// it: a path that is the input itself (the same file, also through a
// symbolic or hard link) or that names something other than a regular file
// (a named pipe, a folder, a device, a socket) gives a one-line reason. A
// new name, or an ordinary file to be replaced, is fine: nullopt.
std::optional<std::string> OutputPathRefusal(const std::string& outputPath, const std::string& inputPath);

} // namespace media
