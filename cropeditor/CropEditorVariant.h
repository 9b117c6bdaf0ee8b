#pragma once

#include <QColor>
#include <QString>

namespace cropeditor {

// How the frame maps between surface pixels and video pixels.
enum class CropMappingKind {
    // animclip: one scale, VideoWidth / DisplayWidth, through the picture
    // rectangle the window computed; real field values.
    DisplayScale,
    // reclip: the video fitted into the panel, computed here from the video
    // and panel sizes; whole field values, the video measured by the
    // player's current frame when filling the fields.
    PanelFit,
};

// What a crop drag does with the player.
enum class DragPlayerRule {
    // animclip: PausePlayer on press, the player's Play on release when the
    // play state says playing, so the video pauses only while the mouse is held.
    PauseWhileHeld,
    // reclip: the player is left alone; a handle press while it is stopped
    // only writes its log line.
    RefuseWhileStopped,
};

// The differences between the two programs' crop editors, in one place.
struct CropEditorVariant {
    CropMappingKind mapping;
    // Fields to rectangle: the far corner's handle place is the crop edge
    // minus this; 5 puts the right and bottom lines on the last crop pixel,
    // 4 just outside it.
    int farCornerInset_px;
    // Handles stop at the picture's edges and keep 8 pixels apart; without
    // it only the drop rule limits a drag (down to 1 pixel).
    bool clampToPicture;
    DragPlayerRule playerDuringDrag;
    // Dragging inside the frame (the overlay or the player surface) moves it.
    bool movable;
    // The fields get the ranges 0..video width / height when a video opens.
    bool rangedFields;
    // The frame is hidden until setcropareavisible(true); otherwise it is
    // always shown, at its design places before a video is opened.
    bool hiddenUntilShown;
    // The change handler keeps SuppressEditChange raised while no video is
    // open instead of clearing it.
    bool suppressionOutlivesNoVideo;
    bool bevelledHandles;
    QColor lineFill;
    QColor lineDots;
    // Log lines; an empty text is not written.
    QString resizingLine;
    QString movingLine;
    QString valueChangedLine;
    // Handle press ignored while the handles have no picture to work on.
    bool refuseResizeWithoutVideo;
};

const CropEditorVariant& AnimclipCropEditor();
const CropEditorVariant& ReclipCropEditor();

} // namespace cropeditor
