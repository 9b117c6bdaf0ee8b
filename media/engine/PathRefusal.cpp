/*
 * Checks paths with stat before anything opens them and turns what it finds into a one-line
 * message or nullopt. stat follows symbolic links, so the kind tested is that of the file a link
 * points to.
 */
#include "media/engine/PathRefusal.h"

#include "media/engine/FileNameOf.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace media {

namespace {

const char* KindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    if (S_ISDIR(mode))
        return "a folder";
    if (S_ISCHR(mode))
        return "a character device";
    if (S_ISBLK(mode))
        return "a block device";
    return "a special file";
}

std::string DeniedReason(const std::string& path)
{
    return "Cannot open \"" + FileNameOf(path) + "\": permission denied";
}

} // namespace

std::optional<std::string> PathRefusal(const std::string& path)
{
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        // errno is saved at once, before building strings can change it.
        const int error = errno;
        if (error == EACCES)
            return DeniedReason(path);
        if (error == ENOENT || error == ENOTDIR)
            return "The file \"" + path + "\" does not exist";
        return "Cannot open \"" + FileNameOf(path) + "\": " + std::strerror(error);
    }
    // Block devices pass along with regular files; KindOf names anything else.
    if (!S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode))
        return "Cannot open \"" + FileNameOf(path) + "\": it is " + KindOf(status.st_mode) + ", not a media file";
    // Only a clear EACCES refuses here; other access failures are left for the open to report.
    if (::access(path.c_str(), R_OK) != 0 && errno == EACCES)
        return DeniedReason(path);
    return std::nullopt;
}

std::optional<std::string> OutputPathRefusal(const std::string& outputPath, const std::string& inputPath)
{
    struct stat output {};
    if (::stat(outputPath.c_str(), &output) != 0)
        return std::nullopt; // a new name; a folder that is missing is told when the file is made
    if (!S_ISREG(output.st_mode))
        return "Cannot write \"" + FileNameOf(outputPath) + "\": it is " + KindOf(output.st_mode) +
               ", not a regular file";
    struct stat input {};
    // The same device and inode mean the same file, whatever path or link reaches it. An input
    // that cannot be stat'ed skips this check.
    if (::stat(inputPath.c_str(), &input) == 0 && input.st_dev == output.st_dev && input.st_ino == output.st_ino)
        return "The output \"" + FileNameOf(outputPath) + "\" is the input file itself; choose another name";
    return std::nullopt;
}

} // namespace media
