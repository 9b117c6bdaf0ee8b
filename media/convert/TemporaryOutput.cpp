/*
 * Writes an output through a temporary file beside it that is renamed over the target once
 * complete. Create resolves a symbolic link, makes the temporary file with the target's permission
 * bits and points WritePath at it. Commit renames it into place, and Discard (also run by the
 * destructor) unlinks it; temporary_ tells each whether such a file exists.
 */
#include "media/convert/TemporaryOutput.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

namespace media {

namespace {

// Where the bytes really go: a symbolic link stays, its target is replaced.
std::string ResolvedTarget(const std::string& path)
{
    struct stat status {};
    // Only a link is resolved; a dangling link, whose realpath fails, is kept as given.
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
        return path;
    char* real = ::realpath(path.c_str(), nullptr);
    if (!real)
        return path;
    std::string resolved(real);
    std::free(real);
    return resolved;
}

mode_t NewFileMode()
{
    // The umask can only be read by setting it, so it is set to 0 and put back at once; with a
    // mask of 022 the mode is 0644.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

std::string TemporaryPattern(const std::string& target)
{
    const std::filesystem::path path(target);
    const std::filesystem::path folder = path.parent_path();
    // For "/data/out.mp4" the pattern is "/data/.out.mp4.part-XXXXXX", in the target's folder, so
    // Commit renames within one folder.
    const std::string name = "." + path.filename().string() + ".part-XXXXXX";
    return folder.empty() ? name : (folder / name).string();
}

std::string FileNameOf(const std::string& path) { return std::filesystem::path(path).filename().string(); }

} // namespace

TemporaryOutput::~TemporaryOutput() { Discard(); }

bool TemporaryOutput::Create(const std::string& path, std::string& error)
{
    target_ = ResolvedTarget(path);
    writePath_ = path;
    temporary_ = false;
    struct stat status {};
    const bool exists = ::stat(target_.c_str(), &status) == 0;
    // A device or other non-regular file is written in place: temporary_ stays false, so Commit
    // and Discard do nothing.
    if (exists && !S_ISREG(status.st_mode))
        return true;
    // 07777 keeps the permission, setuid, setgid and sticky bits of the file being replaced.
    const mode_t mode = exists ? (status.st_mode & 07777) : NewFileMode();
    std::string pattern = TemporaryPattern(target_);
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = ::mkostemp(name.data(), O_CLOEXEC);
    if (descriptor < 0) {
        // errno is saved before the folder checks below can change it.
        const int cause = errno;
        const std::filesystem::path folder = std::filesystem::path(target_).parent_path();
        const std::string folderName = folder.empty() ? std::string(".") : folder.string();
        std::error_code ec;
        if (!std::filesystem::is_directory(folderName, ec))
            error = "The output folder \"" + folderName + "\" does not exist";
        else
            error = "Cannot write into the output folder \"" + folderName + "\": " + std::strerror(cause);
        return false;
    }
    ::fchmod(descriptor, mode);
    ::close(descriptor);
    writePath_ = name.data();
    temporary_ = true;
    return true;
}

bool TemporaryOutput::Commit(std::string& error)
{
    if (!temporary_)
        return true;
    if (::rename(writePath_.c_str(), target_.c_str()) != 0) {
        error = "Cannot put the output in place as \"" + FileNameOf(target_) + "\": " + std::strerror(errno);
        Discard();
        return false;
    }
    temporary_ = false;
    return true;
}

void TemporaryOutput::Discard()
{
    if (!temporary_)
        return;
    ::unlink(writePath_.c_str());
    temporary_ = false;
}

} // namespace media
