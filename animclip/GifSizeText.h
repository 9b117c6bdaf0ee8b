#pragma once

#include <QSize>
#include <QString>

#include <optional>

// The "GIF size:" text, typed freely as W*H or WxH, read the way the window
// reads it when a recording starts.
namespace animclip {

// One side read from the text. `value` is empty when the text gives none;
// `conversionFailed` tells that a part was converted and was no integer.
struct GifSide {
    std::optional<int> value;
    bool conversionFailed = false;
};

// The characters before the first lower-case "x" or "*", as an integer.
// Without such a character there is no width (and no conversion).
GifSide GifWidthOfText(const QString& text);

// The characters after the last "x" or "*" (the whole text without one), as
// an integer. An upper-case "X" is no separator.
GifSide GifHeightOfText(const QString& text);

// The sides a GIF may have: 1 to 1024 pixels.
inline constexpr int kMinGifSide_px = 1;
inline constexpr int kMaxGifSide_px = 1024;
bool GifSizeAccepted(QSize size);

// The warning for a text that gives no usable size.
QString GifSizeRefusal(const QString& text);

} // namespace animclip
