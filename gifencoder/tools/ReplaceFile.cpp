/*
 * Replaces a file's contents as a single rename. The target is resolved through a symbolic link
 * and checked, and its permissions are taken. The bytes are then written to a uniquely named
 * temporary file in the same folder, which is renamed over the target. Every failure after the
 * temporary file exists removes it before throwing.
 */
#include "gifencoder/tools/ReplaceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace gif::tools {

namespace {

[[noreturn]] void Fail(const std::string& Path, const std::string& Reason) {
  throw std::runtime_error("Cannot write file \"" + Path + "\": " + Reason);
}

mode_t NewFileMode() {
  // The umask can only be read by setting it, so it is put back at once. With a mask of 022 the
  // mode is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// Where the bytes really go: a symbolic link is followed, so the link stays
// and its target is replaced.
std::string ResolvedTarget(const std::string& Path) {
  struct stat status {};
  // Only a link is resolved. If realpath fails, as for a dangling link, Path itself is used, so
  // the rename replaces the link.
  if (::lstat(Path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return Path;
  char* real = ::realpath(Path.c_str(), nullptr);
  if (real == nullptr) return Path;
  std::string resolved(real);
  std::free(real);
  return resolved;
}

// The permissions the new file gets; refuses a target that may not be
// replaced by a file written here.
mode_t CheckTarget(const std::string& Path, const std::string& Target) {
  struct stat status {};
  // A missing target becomes a new file with the umask's permissions.
  if (::stat(Target.c_str(), &status) != 0) return NewFileMode();
  if (S_ISDIR(status.st_mode)) Fail(Path, "it is a folder");
  if (!S_ISREG(status.st_mode)) Fail(Path, "it is not a regular file");
  if (::access(Target.c_str(), W_OK) != 0) Fail(Path, std::strerror(errno));
  // The permission bits, including setuid, setgid and sticky, carry over to the replacement.
  return status.st_mode & 07777;
}

std::string TemporaryNameBeside(const std::string& Target) {
  const std::size_t slash = Target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : Target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? Target : Target.substr(slash + 1);
  // Keeping the temporary file in the same folder lets rename stay on one file system. For
  // example, "out/a.gif" becomes "out/.a.gif.XXXXXX".
  return folder + "." + name + ".XXXXXX";
}

bool WriteAll(int Descriptor, const std::uint8_t* Data, std::size_t Size) {
  while (Size > 0) {
    const ssize_t written = ::write(Descriptor, Data, Size);
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes is reported as EIO so that the loop cannot spin forever.
    if (written <= 0) {
      if (written == 0) errno = EIO;
      return false;
    }
    Data += written;
    Size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

void ReplaceFileContents(const std::string& Path, const std::uint8_t* Data, std::size_t Size) {
  const std::string target = ResolvedTarget(Path);
  const mode_t mode = CheckTarget(Path, target);

  std::string temporaryName = TemporaryNameBeside(target);
  std::vector<char> pattern(temporaryName.begin(), temporaryName.end());
  pattern.push_back('\0');
  const int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (descriptor < 0) Fail(Path, std::strerror(errno));
  // mkostemp filled in the X's in pattern, so the real name is copied back for the later unlink
  // and rename.
  temporaryName = pattern.data();

  // Everything from here on removes the temporary file when it fails.
  const auto giveUp = [&](int error, bool open) {
    if (open) ::close(descriptor);
    ::unlink(temporaryName.c_str());
    Fail(Path, std::strerror(error));
  };
  // Permissions are set before any data is written.
  if (::fchmod(descriptor, mode) != 0) giveUp(errno, true);
  if (!WriteAll(descriptor, Data, Size)) giveUp(errno, true);
  // Errors can first show at close, so the result is checked. After a failed close the descriptor
  // is not closed again.
  if (::close(descriptor) != 0) giveUp(errno, false);
  // rename puts the finished file in the target's place in one step, so the old contents are never
  // half replaced.
  if (::rename(temporaryName.c_str(), target.c_str()) != 0) giveUp(errno, false);
}

}  // namespace gif::tools
