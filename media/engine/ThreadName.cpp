/*
 * Names the calling thread, cut to 15 bytes, which the system call accepts.
 */
#include "media/engine/ThreadName.h"

#include <pthread.h>

#include <string>

namespace media {

void NameThisThread(const char* name)
{
    const std::string shortName = std::string(name).substr(0, 15);
    pthread_setname_np(pthread_self(), shortName.c_str());
}

} // namespace media
