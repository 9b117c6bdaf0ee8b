#pragma once

#include "media/ffplayer/EncoderRecords.h"

namespace media {

// What the encoder module tells its owner, always on the user-interface thread.
class IEncoderEvents {
public:
    virtual void Progress(const TProgressInfo& info) = 0;
    virtual void Terminated(const TTerminateInfo& info) = 0;

protected:
    ~IEncoderEvents() = default;
};

} // namespace media
