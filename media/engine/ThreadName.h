#pragma once

namespace media {

// Names the calling thread ("demux", "vdec", "adec", "vout") so a debugger or
// `top -H` shows the pipeline. Names longer than 15 characters are cut.
void NameThisThread(const char* name);

} // namespace media
