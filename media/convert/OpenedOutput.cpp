#include "media/convert/OpenedOutput.h"

#include "media/convert/EncoderSetup.h"

namespace media {

bool OpenedOutput::Open(const OutputPlan& plan, OutputMuxer::Target target, const std::string& writePath,
                        const std::atomic<bool>* cancel, std::string& error)
{
    if (!muxer.Create(plan, error))
        return false;
    video = OpenVideoEncoder(plan.video, muxer.NeedsGlobalHeader(), error);
    if (!video)
        return false;
    if (plan.audio.present) {
        audio = OpenAudioEncoder(plan.audio, muxer.NeedsGlobalHeader(), error);
        if (!audio)
            return false;
    }
    return muxer.Begin(plan, video.get(), audio.get(), target, error, writePath, cancel);
}

} // namespace media
