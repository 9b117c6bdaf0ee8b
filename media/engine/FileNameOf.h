#pragma once

#include <string>

namespace media {

// The last part of `path`, the file's name without its folder, for messages.
std::string FileNameOf(const std::string& path);

} // namespace media
