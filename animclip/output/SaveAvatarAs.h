#pragma once

#include "animclip/output/OutputHost.h"
#include "gifencoder/TGIFDocument.h"

namespace animclip {

// Save As ("Save As..." button, "File", "Save avatar as..."): logs the
// click; without a GIF warns and stops; otherwise stops the frame timer,
// asks for a file name, gives it the ".gif" extension where it has none and
// writes the GIF there. A failed save is reported and leaves an earlier file
// of that name as it was. `FImage` may be null.
void SaveAvatarAs(OutputHost& host, gif::TGIFDocument* FImage);

} // namespace animclip
