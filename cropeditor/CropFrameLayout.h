#pragma once

#include "cropeditor/CropHandleId.h"

#include <QPoint>
#include <QRect>

namespace cropeditor {

// Where every element of the crop frame goes, derived from the places of
// the top-left (LT) and bottom-right (RB) handles.
struct CropFrameLayout {
    HandlePlaces handles;
    QRect lnleft;
    QRect lntop;
    QRect lnright;
    QRect lnBottom;
    QRect cropImage; // the move overlay: the inside of the four lines
};

// Completes the frame from the two corner handles: the other two corners
// take one coordinate from each, the middle handles sit halfway between
// their corners (halves rounded toward zero), and the lines run from
// handle point to handle point. Sizes of an inverted frame come out as 0.
CropFrameLayout CompleteFrame(QPoint leftTop, QPoint rightBottom);

} // namespace cropeditor
