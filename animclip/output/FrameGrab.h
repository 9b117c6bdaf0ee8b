#pragma once

#include <QImage>
#include <QSize>

namespace animclip {

// The largest stored frame, in pixels (4096 x 4096, 64 MiB). A small crop
// of a large video fitted into a large GIF asks for frames far bigger than
// the GIF; the recording keeps one per tick, so such a size is refused
// rather than exhausting memory within seconds.
inline constexpr long long kMaxStoredFrame_px = 4096LL * 4096LL;

// One recorded frame: the whole of the player's picture (GrabBitmap, at the
// video's size) drawn stretched into a new picture of `storedSize` (W x H of
// the recording geometry). The stretch averages the source pixels each
// target pixel covers, so a large video shrunk to avatar scale keeps fine
// detail instead of dropping it. Without a picture (the player has shown
// none yet) the frame is black.
// Throws std::runtime_error when a picture of that size cannot be made or is
// larger than kMaxStoredFrame_px pixels.
QImage GrabFrame(const QImage& GrabBitmap, const QSize& storedSize);

} // namespace animclip
