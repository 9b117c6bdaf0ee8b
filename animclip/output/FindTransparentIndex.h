#pragma once

#include "gifencoder/GIFTypes.h"
#include "gifencoder/TGIFSubImage.h"

namespace animclip {

// The colour-table index to declare transparent in `frame`: the lowest index
// of its active colour table that holds `colour` and is used by at least one
// pixel. -1 when the colour is not in the table or no pixel uses it (then
// nothing in the frame is made transparent).
int FindTransparentIndex(const gif::TGIFSubImage& frame, gif::TColor colour);

} // namespace animclip
