#pragma once

#include <QRect>
#include <QSize>

namespace animclip {

// The crop area scaled, keeping its aspect, to the largest size that fits in
// the GIF size. A crop area relatively wider than the GIF takes the GIF's
// width; otherwise (equal aspects included) it takes the GIF's height.
struct FitSize {
    double FitWidth = 0;
    double FitHeight = 0;
};
FitSize FitCropArea(int CropWidth, int CropHeight, int GifWidth, int GifHeight);

// What a recording keeps fixed from Start to the end of the assembly: the
// crop rectangle in video pixels, the GIF size, the video's size and the
// fitted crop size. Every recorded frame is stored at StoredFrameSize(), the
// scale at which the crop area has its fitted size.
struct RecordingGeometry {
    int CropLeft = 0;
    int CropTop = 0;
    int CropWidth = 0;
    int CropHeight = 0;
    int GifWidth = 0;
    int GifHeight = 0;
    int VideoWidth = 0;
    int VideoHeight = 0;
    double FitWidth = 0;
    double FitHeight = 0;

    // Takes the crop (already rounded), the GIF size and the video size and
    // fits the crop area. Throws std::invalid_argument when the crop, GIF or
    // video size is not positive on both sides: no frame can be scaled then.
    static RecordingGeometry Freeze(const QRect& crop, const QSize& gifSize, const QSize& videoSize);

    // W x H: the whole video picture at the scale that gives the crop area
    // its fitted size, each side rounded once.
    QSize StoredFrameSize() const;
};

} // namespace animclip
