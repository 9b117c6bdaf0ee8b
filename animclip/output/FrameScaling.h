#pragma once

#include "animclip/output/GifAssembly.h"
#include "animclip/output/RecordingGeometry.h"

#include <QSize>

namespace animclip {

// The recording geometry with another GIF size: the same crop of the same
// video, fitted into `gifSize` instead.
RecordingGeometry GeometryAtGifSize(const RecordingGeometry& geometry, QSize gifSize);

// The recorded frames scaled down to `storedSize` (the stored frame size of
// a smaller GIF), keeping their order. Each target pixel is the average of
// the source pixels it covers, so detail shrinks into the picture instead of
// dropping out of it. A blank frame stays blank, and so does one that
// cannot be scaled.
RecordedFrames ScaleRecordedFrames(const RecordedFrames& frames, QSize storedSize);

} // namespace animclip
