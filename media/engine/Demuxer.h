#pragma once

#include "media/engine/InputFile.h"
#include "media/engine/PlaybackShared.h"

namespace media {

// The "demux" thread: reads packets into the video and sound queues, carries
// out seek requests (new serial, queues flushed), marks the end of the file
// in both queues and then waits for a seek or the abort. A damaged stretch of
// the file is skipped.
class Demuxer {
public:
    Demuxer(InputFile& input, PlaybackShared& shared);
    void Run();

private:
    bool QueuesFull() const;
    void CarryOutSeek(std::int64_t target_us, int serial);
    void MarkEnd();

    InputFile& input_;
    PlaybackShared& shared_;
    const int videoIndex_;
    const int audioIndex_;
};

} // namespace media
