/*
 * Supports remaking a recording at another GIF size. The geometry is frozen again from the same
 * crop and video, and the stored frames are shrunk to the new stored size.
 */
#include "animclip/output/FrameScaling.h"

namespace animclip {

RecordingGeometry GeometryAtGifSize(const RecordingGeometry& geometry, QSize gifSize)
{
    // Only the crop rectangle and the video size carry over; everything else in the result comes
    // from Freeze with the new gifSize.
    return RecordingGeometry::Freeze(
        QRect(geometry.CropLeft, geometry.CropTop, geometry.CropWidth, geometry.CropHeight), gifSize,
        QSize(geometry.VideoWidth, geometry.VideoHeight));
}

RecordedFrames ScaleRecordedFrames(const RecordedFrames& frames, QSize storedSize)
{
    RecordedFrames scaled;
    scaled.reserve(frames.size());
    for (const QImage& frame : frames) {
        // A blank input or an empty target size puts a blank frame in place, so the result has as
        // many frames as the input and the frame indices stay aligned.
        if (frame.isNull() || storedSize.isEmpty()) {
            scaled.emplace_back();
            continue;
        }
        // Qt's smooth scaling averages the covered source pixels when it
        // shrinks a picture.
        QImage smaller = frame.scaled(storedSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // A scale that failed stays null and is kept as a blank frame.
        if (!smaller.isNull() && smaller.format() != QImage::Format_RGB32) {
            smaller = smaller.convertToFormat(QImage::Format_RGB32);
        }
        scaled.push_back(std::move(smaller));
    }
    return scaled;
}

} // namespace animclip
