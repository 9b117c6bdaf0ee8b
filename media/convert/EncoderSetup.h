#pragma once

#include <string>

#include "media/convert/OutputPlan.h"

namespace media {

// Opens the encoders of a plan. `globalHeader` asks for the codec headers
// apart (containers such as MP4 and FLV keep them in the stream header).
// nullptr with a reason the user can act on when the encoder refuses.
CodecContextPtr OpenVideoEncoder(const VideoPlan& plan, bool globalHeader, std::string& error);
CodecContextPtr OpenAudioEncoder(const AudioPlan& plan, bool globalHeader, std::string& error);

} // namespace media
