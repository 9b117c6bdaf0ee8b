#include "media/convert/Pipeline.h"

namespace media {

void Pipeline::Fail(const std::string& reason)
{
    {
        std::lock_guard lock(failureMutex_);
        if (failure_.empty())
            failure_ = reason;
    }
    AbortInput();
}

std::string Pipeline::Failure() const
{
    std::lock_guard lock(failureMutex_);
    return failure_;
}

bool Pipeline::Failed() const
{
    std::lock_guard lock(failureMutex_);
    return !failure_.empty();
}

void Pipeline::AbortInput()
{
    videoPackets.Abort();
    audioPackets.Abort();
    decodedFrames.Abort();
    videoFrames.Abort();
}

void Pipeline::EncoderDone()
{
    if (encodersLeft.fetch_sub(1) == 1)
        muxPackets.Close();
}

} // namespace media
