/*
 * Reads the GIF size text by splitting it at its separators into a width and a height, each
 * converted as a base-10 integer with a failure flag. Width takes the text before the first
 * separator and height the text after the last, so "10x20x30" gives width 10 and height 30. The
 * size is then checked against the inclusive side range, and the refusal text is worded from the
 * same limits.
 */
#include "animclip/GifSizeText.h"

namespace animclip {
namespace {

bool IsSeparator(QChar c)
{
    return c == u'x' || c == u'*';
}

// Decimal text to integer; surrounding blanks are allowed, nothing else.
GifSide Converted(const QString& digits)
{
    bool ok = false;
    const int value = digits.toInt(&ok, 10);
    if (!ok) {
        // An empty part, such as the width of "x20", fails here too, so it counts as a failed
        // conversion rather than as no value.
        return GifSide{std::nullopt, true};
    }
    return GifSide{value, false};
}

} // namespace

GifSide GifWidthOfText(const QString& text)
{
    const qsizetype separator = [&text] {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (IsSeparator(text[i])) {
                return i;
            }
        }
        return qsizetype{-1};
    }();
    if (separator < 0) {
        // Without a separator the result has no value and no failure, which callers tell apart
        // from a failed conversion.
        return GifSide{};
    }
    return Converted(text.left(separator));
}

GifSide GifHeightOfText(const QString& text)
{
    // Start stays 0 without a separator, so "64" alone yields height 64. Each later separator
    // moves start on, so the last one wins.
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsSeparator(text[i])) {
            start = i + 1;
        }
    }
    return Converted(text.mid(start));
}

bool GifSizeAccepted(QSize size)
{
    // Both bounds are inclusive: 1 and 1024 pass, while 0 and 1025 fail.
    const auto inRange = [](int side) { return side >= kMinGifSide_px && side <= kMaxGifSide_px; };
    return inRange(size.width()) && inRange(size.height());
}

QString GifSizeRefusal(const QString& text)
{
    return QStringLiteral("The GIF size \"%1\" cannot be used.\nPlease type it as W*H or WxH, each side from %2 to %3 "
                          "pixels (for example 100*100).")
        .arg(text)
        .arg(kMinGifSide_px)
        .arg(kMaxGifSide_px);
}

} // namespace animclip
