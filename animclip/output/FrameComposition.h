#pragma once

#include "animclip/output/RecordingGeometry.h"

#include <QColor>
#include <QImage>
#include <QRect>

namespace animclip {

// The background of every GIF frame: lime (red 0, green 255, blue 0), the
// colour declared transparent, when the outside of the crop area is to be
// transparent; black otherwise.
QColor FrameBackground(bool transparentOutside);

// The crop area inside a recorded frame of `recordedWidth` pixels: the crop
// rectangle scaled by recordedWidth / VideoWidth (the scale the frame was
// stored at), each edge rounded once.
QRect SourceRect(int recordedWidth, const RecordingGeometry& geometry);

// Where the crop area goes in the GIF frame: at its fitted size, centred,
// each edge computed in floating point and rounded once (ties to even).
QRect DestinationRect(const RecordingGeometry& geometry);

// Redraws FrameImage (GifWidth x GifHeight) as frame j of the GIF: all
// background, then the crop area of `recorded` copied into the destination
// rectangle. A blank recorded frame (a grab that failed) leaves only the
// background. Throws std::runtime_error when FrameImage is not a picture of
// the GIF size.
void ComposeFrame(QImage& FrameImage, const QImage& recorded, const RecordingGeometry& geometry,
                  const QColor& background);

} // namespace animclip
