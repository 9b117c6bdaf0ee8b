#pragma once

#include <QString>

namespace animclip {

// The GIF sizes a recording accepts: each side from 1 to 1024 pixels.
inline constexpr int kMinGifSide_px = 1;
inline constexpr int kMaxGifSide_px = 1024;

bool IsAcceptedGifSize(int GifWidth, int GifHeight);

// The warning Start shows for a GIF size text it refuses.
QString GifSizeWarningText();

} // namespace animclip
