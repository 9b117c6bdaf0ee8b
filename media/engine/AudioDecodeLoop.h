#pragma once

#include <optional>

#include "media/engine/AudioResampler.h"
#include "media/engine/DecodeLoop.h"
#include "media/engine/InputFile.h"
#include "media/engine/PlaybackShared.h"
#include "media/engine/StreamDecoder.h"

namespace media {

// The "adec" thread: decodes sound packets, converts them to the device
// format and queues them for the device callback. After a seek the sound
// before the target is cut off, so sound and picture start together.
class AudioDecodeLoop : public DecodeLoop {
public:
    AudioDecodeLoop(InputFile& input, StreamDecoder& decoder, AudioResampler& resampler, int bytesPerSecond,
                    int bytesPerSampleFrame, PlaybackShared& shared);
    void Run();

private:
    void StartSerial(int serial) override;
    void Offer(AVFrame* frame) override;

    InputFile& input_;
    AudioResampler& resampler_;
    const int bytesPerSecond_;
    const int bytesPerSampleFrame_;
    PlaybackShared& shared_;
    const AVRational timeBase_;
    std::optional<std::int64_t> cutBefore_us_;
    std::int64_t nextPts_us_ = 0;
};

} // namespace media
