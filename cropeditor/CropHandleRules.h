#pragma once

#include "cropeditor/CropHandleId.h"

#include <QPoint>

namespace cropeditor {

// The picture rectangle inside the video surface as edges (right and bottom
// are edge coordinates, not sizes).
struct PictureEdges {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

// The smallest distance the clamp keeps between a moved handle's place and
// the opposite handle's place.
inline constexpr int kMinimumCropSpan_px = 8;

// A handle drag that would reach or cross the opposite side of the frame is
// dropped as a whole.
bool MoveDropped(CropHandleId handle, QPoint proposed, const HandlePlaces& current);

// Keeps the moved handle's point on the picture and at least
// kMinimumCropSpan_px from the opposite handle; the picture bound is applied
// first, so the minimum span wins where the two disagree.
QPoint ClampToPicture(CropHandleId handle, QPoint place, const HandlePlaces& current,
                      const PictureEdges& picture);

// The two corners that define the frame once `handle` stands at `place`:
// the moved handle carries its partners along its own axes.
struct FrameCorners {
    QPoint leftTop;
    QPoint rightBottom;
};
FrameCorners CornersAfterMove(CropHandleId handle, QPoint place, FrameCorners before);

} // namespace cropeditor
