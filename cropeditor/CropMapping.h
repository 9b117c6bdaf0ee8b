#pragma once

#include "cropeditor/CropHandleRules.h"
#include "cropeditor/PictureGeometry.h"

#include <QSize>

#include <optional>

namespace cropeditor {

// The crop as the four fields hold it, in video pixels.
struct CropValues {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// Rounds a surface coordinate (ties to even) and refuses what no surface can
// hold: a non-finite value (a division by a zero size) or one far beyond any
// screen. Throws std::range_error.
int RoundToCoordinate(double value);

// animclip maps through one scale, VideoWidth / DisplayWidth, and the picture
// rectangle the window computed. The far corner sits farCornerInset_px - 4
// pixels further in than the near one. Throws when the geometry is empty.
FrameCorners DisplayScaleValuesToCorners(const CropValues& values, const PictureGeometry& picture,
                                         int farCornerInset_px);
// The reverse, unrounded. Throws when the picture rectangle has no width.
CropValues DisplayScaleCornersToValues(FrameCorners corners, const PictureGeometry& picture);

// reclip fits the picture into the panel itself. The panel is relatively
// wider when PW > W * (PH / H); the picture then fills the panel's height.
bool PanelIsRelativelyWider(QSize panel, QSize picture);

// Throws when the video has no size.
FrameCorners PanelFitValuesToCorners(const CropValues& values, QSize video, QSize panel,
                                     int farCornerInset_px);
// Whole numbers; nothing (no value) when the frame or the panel has no size.
std::optional<CropValues> PanelFitCornersToValues(FrameCorners corners, QSize frame, QSize panel);
// The picture rectangle, as edges, of a video fitted into the panel with its
// shape kept and centred. Throws when the video has no size.
PictureEdges FitPictureInPanel(QSize video, QSize panel);

} // namespace cropeditor
