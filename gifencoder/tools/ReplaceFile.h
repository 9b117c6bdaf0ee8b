// Writes a whole file in one step, so that a failure never costs what was
// there before.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace gif::tools {

// Creates or replaces the regular file `Path` with `Size` bytes of `Data`.
// The bytes go to a temporary file beside the target, which takes the
// target's place (with the target's permissions) only once all of them are
// written. A target that is not a regular file (a folder, a pipe, a device)
// or that the user may not write is refused before anything is written.
// On failure the temporary file is removed and nothing else is touched;
// throws std::runtime_error with a one-line reason naming `Path`.
// A process that may meet a file size limit should ignore SIGXFSZ, so that
// running into it is a write error rather than the end of the process.
void ReplaceFileContents(const std::string& Path, const std::uint8_t* Data, std::size_t Size);

}  // namespace gif::tools
