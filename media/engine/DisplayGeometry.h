#pragma once

#include <cstdint>

namespace media {

struct DisplaySize {
    int width = 0;
    int height = 0;
};

// The size a stored picture is shown at: pixels made square by stretching the
// width by the sample aspect ratio (height kept), then turned by the rotation
// (90 and 270 swap the sides). A ratio with a zero term counts as 1:1.
DisplaySize DisplaySizeFor(int codedWidth, int codedHeight, int sarNum, int sarDen, int rotation_deg);

// How a stored picture is turned for showing: turned clockwise by 0, 90, 180
// or 270 degrees, then mirrored left to right when `mirrored`.
struct PictureTurn {
    bool mirrored = false;
    int clockwise_deg = 0;
};

// The turn a display matrix (nine 16.16 / 2.30 fixed-point numbers as FFmpeg
// stores them) asks for; no matrix asks for none. Angles are snapped to a
// quarter turn.
PictureTurn PictureTurnOf(const std::int32_t* displayMatrix);

// A clockwise rotation read from a display matrix angle (counter-clockwise
// degrees as FFmpeg reports them), snapped to 0, 90, 180 or 270.
int ClockwiseRotationFromMatrixAngle(double counterClockwise_deg);

// The rectangle a picture of `pictureWidth` x `pictureHeight` takes inside a
// panel, fitted with its aspect kept and centred (the same arithmetic the
// program windows use for their crop overlay, rounding ties to even).
struct FitRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};
FitRect FitPictureInPanel(int panelWidth, int panelHeight, int pictureWidth, int pictureHeight);

} // namespace media
