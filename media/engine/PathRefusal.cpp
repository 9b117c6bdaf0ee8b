#include "media/engine/PathRefusal.h"

#include <cerrno>
#include <cstring>
#include <filesystem>

#include <sys/stat.h>
#include <unistd.h>

namespace media {

namespace {

std::string FileNameOf(const std::string& path)
{
    return std::filesystem::path(path).filename().string();
}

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
        const int error = errno;
        if (error == EACCES)
            return DeniedReason(path);
        if (error == ENOENT || error == ENOTDIR)
            return "The file \"" + path + "\" does not exist";
        return "Cannot open \"" + FileNameOf(path) + "\": " + std::strerror(error);
    }
    if (!S_ISREG(status.st_mode) && !S_ISBLK(status.st_mode))
        return "Cannot open \"" + FileNameOf(path) + "\": it is " + KindOf(status.st_mode) + ", not a media file";
    if (::access(path.c_str(), R_OK) != 0 && errno == EACCES)
        return DeniedReason(path);
    return std::nullopt;
}

} // namespace media
