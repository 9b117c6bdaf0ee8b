/*
 * Checks a GIF size against the per-side bounds and words the refusal warning.
 */
#include "animclip/output/GifSizeLimits.h"

namespace animclip {

bool IsAcceptedGifSize(int GifWidth, int GifHeight)
{
    // Both bounds are inclusive, so 1 and 1024 pass.
    const auto accepted = [](int side) { return side >= kMinGifSide_px && side <= kMaxGifSide_px; };
    return accepted(GifWidth) && accepted(GifHeight);
}

QString GifSizeWarningText()
{
    return QStringLiteral("Please enter the GIF size as W*H or WxH, each side from %1 to %2 pixels.")
        .arg(kMinGifSide_px)
        .arg(kMaxGifSide_px);
}

} // namespace animclip
