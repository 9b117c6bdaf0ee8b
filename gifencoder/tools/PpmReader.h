// Reads binary PPM (P6, maxval 1..255) pictures into 24-bit bitmaps.
#pragma once

#include <cstdint>
#include <istream>
#include <limits>
#include <stdexcept>
#include <string>

#include "gifencoder/Bitmap.h"

namespace gif::tools {

class PpmError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Throws PpmError with a one-line reason, starting with the path, when the
// file cannot be read or is not a P6 picture with maxval up to 255. Only
// regular files are opened (a pipe, a device or a folder is refused before
// it is opened), and only the header and the pixels it promises are read.
Bitmap ReadPpm(const std::string& Path);

// The same from a stream that `Name` stands for in messages. The header is
// checked before any pixel is read; a header promising more than
// `AvailableBytes` in all is refused without reading the pixels. At most
// the promised pixels are taken from the stream; what follows stays unread.
Bitmap ReadPpm(std::istream& In, const std::string& Name,
               std::uint64_t AvailableBytes = std::numeric_limits<std::uint64_t>::max());

}  // namespace gif::tools
