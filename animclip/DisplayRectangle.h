#pragma once

#include <QRect>
#include <QSize>

namespace animclip {

// Where a video of `video` pixels lands inside the video panel of `panel`
// pixels: fitted with its shape kept and centred. When the panel is
// relatively wider than the video (or exactly as wide) the picture fills the
// panel's height, otherwise its width. The long side is the integer product
// divided as a real number, each result rounded with ties to even. The video
// must have a size.
QRect DisplayRectangleOf(QSize panel, QSize video);

} // namespace animclip
