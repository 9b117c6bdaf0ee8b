/*
 * Builds a comma-joined filter chain: an optional scale to the square-pixel width, then a turn,
 * then a mirror.
 */
#include "media/convert/UprightPicture.h"

#include "media/engine/DisplayGeometry.h"

namespace media {

namespace {

void Append(std::string& text, const std::string& filter)
{
    if (!text.empty())
        text += ",";
    text += filter;
}

} // namespace

std::string UprightFilterText(int codedWidth, int codedHeight, int sarNum, int sarDen, PictureTurn turn)
{
    std::string text;
    const DisplaySize square = DisplaySizeFor(codedWidth, codedHeight, sarNum, sarDen, 0);
    if (square.width != codedWidth)
        text = "scale=" + std::to_string(square.width) + ":" + std::to_string(codedHeight) + ",setsar=1";
    switch (turn.clockwise_deg) {
    case 90:
        Append(text, "transpose=clock");
        break;
    case 180:
        // A mirrored half turn is hflip, vflip, hflip, which reduces to vflip; returning here
        // keeps the final hflip from being added.
        Append(text, turn.mirrored ? "vflip" : "hflip,vflip");
        return text;
    case 270:
        Append(text, "transpose=cclock");
        break;
    default:
        break;
    }
    if (turn.mirrored)
        Append(text, "hflip");
    return text;
}

} // namespace media
