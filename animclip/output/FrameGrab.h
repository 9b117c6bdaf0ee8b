#pragma once

#include <QImage>
#include <QSize>

namespace animclip {

// One recorded frame: the whole of the player's picture (GrabBitmap, at the
// video's size) drawn stretched into a new picture of `storedSize` (W x H of
// the recording geometry). The stretch averages the source pixels each
// target pixel covers, so a large video shrunk to avatar scale keeps fine
// detail instead of dropping it. Without a picture (the player has shown
// none yet) the frame is black.
// Throws std::runtime_error when a picture of that size cannot be made.
QImage GrabFrame(const QImage& GrabBitmap, const QSize& storedSize);

} // namespace animclip
