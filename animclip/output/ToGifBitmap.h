#pragma once

#include "gifencoder/Bitmap.h"

#include <QImage>

namespace animclip {

// The picture as the GIF document takes it: a 24-bit bitmap of the same
// size, rows top to bottom. A null picture gives an empty bitmap.
gif::Bitmap ToGifBitmap(const QImage& picture);

} // namespace animclip
