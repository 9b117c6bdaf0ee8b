/*
 * Works out how a coded picture is shown: its size after the sample aspect ratio and a
 * quarter-turn rotation, the clockwise turn and mirror read from a display matrix, and the centred
 * rectangle that fits it into a panel.
 */
#include "media/engine/DisplayGeometry.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavutil/display.h>
}

namespace media {

namespace {
int RoundHalfEven(double value) { return static_cast<int>(std::nearbyint(value)); }
}

DisplaySize DisplaySizeFor(int codedWidth, int codedHeight, int sarNum, int sarDen, int rotation_deg)
{
    DisplaySize size{codedWidth, codedHeight};
    // Only the width is stretched: 720x576 with a 16:15 sample aspect ratio becomes 768x576.
    if (sarNum > 0 && sarDen > 0 && sarNum != sarDen) {
        const double stretched = static_cast<double>(codedWidth) * sarNum / sarDen;
        size.width = std::max(1, RoundHalfEven(stretched));
    }
    // A quarter turn swaps the stretched width and the height.
    if (rotation_deg == 90 || rotation_deg == 270)
        std::swap(size.width, size.height);
    return size;
}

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

int ClockwiseRotationFromMatrixAngle(double counterClockwise_deg)
{
    if (std::isnan(counterClockwise_deg))
        return 0;
    double clockwise = -counterClockwise_deg;
    // Brings the angle into [0, 360): 90 counter-clockwise becomes -90, then 270 clockwise.
    clockwise -= 360.0 * std::floor(clockwise / 360.0);
    // Snaps to the nearest quarter turn; 359 rounds up to 360, which the modulo turns into 0.
    const int snapped = static_cast<int>(std::lround(clockwise / 90.0)) * 90;
    return snapped % 360;
}

FitRect FitPictureInPanel(int panelWidth, int panelHeight, int pictureWidth, int pictureHeight)
{
    FitRect rect;
    if (panelWidth <= 0 || panelHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
        return rect;
    const double panelAspect = static_cast<double>(panelWidth) / panelHeight;
    const double pictureAspect = static_cast<double>(pictureWidth) / pictureHeight;
    // When the panel is wider than the picture, the height is filled and the picture is centred
    // across: a 1920x1080 panel with 1440x1080 gets width 1440 and left 240.
    if (panelAspect >= pictureAspect) {
        rect.height = panelHeight;
        rect.width = RoundHalfEven(static_cast<double>(panelHeight * pictureWidth) / pictureHeight);
        rect.left = RoundHalfEven((panelWidth - rect.width) / 2.0);
    } else {
        rect.width = panelWidth;
        rect.height = RoundHalfEven(static_cast<double>(panelWidth * pictureHeight) / pictureWidth);
        rect.top = RoundHalfEven((panelHeight - rect.height) / 2.0);
    }
    return rect;
}

} // namespace media
