#include "media/convert/UprightPicture.h"

#include "media/engine/DisplayGeometry.h"

extern "C" {
#include <libavutil/display.h>
}

namespace media {

namespace {

void Append(std::string& text, const std::string& filter)
{
    if (!text.empty())
        text += ",";
    text += filter;
}

} // namespace

PictureTurn PictureTurnOf(const std::int32_t* displayMatrix)
{
    PictureTurn turn;
    if (!displayMatrix)
        return turn;
    std::int32_t matrix[9];
    for (int i = 0; i < 9; ++i)
        matrix[i] = displayMatrix[i];
    // A matrix that turns the picture over (negative determinant) is a turn
    // followed by a mirror; taking the mirror back out of the first column
    // leaves the turn.
    const double determinant =
        static_cast<double>(matrix[0]) * matrix[4] - static_cast<double>(matrix[1]) * matrix[3];
    if (determinant < 0) {
        turn.mirrored = true;
        matrix[0] = -matrix[0];
        matrix[3] = -matrix[3];
    }
    turn.clockwise_deg = ClockwiseRotationFromMatrixAngle(av_display_rotation_get(matrix));
    return turn;
}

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
