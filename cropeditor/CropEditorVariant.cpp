#include "cropeditor/CropEditorVariant.h"

namespace cropeditor {

const CropEditorVariant& AnimclipCropEditor()
{
    static const CropEditorVariant variant{
        .mapping = CropMappingKind::DisplayScale,
        .farCornerInset_px = 5,
        .clampToPicture = false,
        .playerDuringDrag = DragPlayerRule::PauseWhileHeld,
        .movable = true,
        .rangedFields = false,
        .hiddenUntilShown = true,
        .suppressionOutlivesNoVideo = true,
        .bevelledHandles = false,
        .lineFill = Qt::white,
        .lineDots = Qt::black,
        .resizingLine = QStringLiteral(" ---> Resizing Crop Area."),
        .movingLine = QStringLiteral(" ---> Moving Crop Area."),
        .valueChangedLine = QStringLiteral(" ---> Crop Area Value Changed (Input Settings)."),
        .refuseResizeWithoutVideo = false,
    };
    return variant;
}

const CropEditorVariant& ReclipCropEditor()
{
    static const CropEditorVariant variant{
        .mapping = CropMappingKind::PanelFit,
        .farCornerInset_px = 4,
        .clampToPicture = true,
        .playerDuringDrag = DragPlayerRule::RefuseWhileStopped,
        .movable = false,
        .rangedFields = true,
        .hiddenUntilShown = false,
        .suppressionOutlivesNoVideo = false,
        .bevelledHandles = true,
        .lineFill = Qt::black,
        .lineDots = Qt::white,
        .resizingLine = QStringLiteral("-> Crop area is resizing"),
        .movingLine = QString(),
        .valueChangedLine = QString(),
        // Before a video is opened the picture rectangle is empty: the clamp
        // would pin the handles to the surface's corner while the fields
        // stayed unchanged, so the frame keeps its design places instead.
        .refuseResizeWithoutVideo = true,
    };
    return variant;
}

} // namespace cropeditor
