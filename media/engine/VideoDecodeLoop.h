#pragma once

#include <vector>

#include "media/engine/DecodeLoop.h"
#include "media/engine/InputFile.h"
#include "media/engine/PictureConverter.h"
#include "media/engine/PlaybackShared.h"
#include "media/engine/SeekFrameSelector.h"
#include "media/engine/StreamDecoder.h"

namespace media {

// The "vdec" thread: decodes video packets, picks the right frame after a
// seek, drops frames that are already too late while playing, converts the
// rest into pictures and queues them for the presenter. Damaged packets are
// skipped; a new serial flushes the decoder.
class VideoDecodeLoop : public DecodeLoop {
public:
    VideoDecodeLoop(InputFile& input, StreamDecoder& decoder, PictureConverter& converter, PlaybackShared& shared);
    void Run();

private:
    void StartSerial(int serial) override;
    void Offer(AVFrame* frame) override;
    void EndOfStream() override;
    bool Halted() const override { return failed_; }
    bool TooLate(const TimedFrame& frame) const;
    void Emit(std::vector<TimedFrame>& frames);
    void Queue(std::vector<ConvertedPicture>& pictures, std::int64_t fallbackDuration_us);

    InputFile& input_;
    PictureConverter& converter_;
    PlaybackShared& shared_;
    const AVRational timeBase_;
    const std::int64_t frameDuration_us_;
    SeekFrameSelector selector_;
    std::int64_t nextPts_us_ = 0;
    bool failed_ = false;
};

} // namespace media
