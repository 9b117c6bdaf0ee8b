/*
 * Works out where a recorded frame's crop area comes from and where it lands in the GIF frame, and
 * paints it there over a solid background. SourceRect works in the recorded frame's pixels and
 * DestinationRect in the GIF's. ComposeFrame combines the two with the colour from
 * FrameBackground.
 */
#include "animclip/output/FrameComposition.h"

#include "shell/Round.h"

#include <QPainter>

#include <stdexcept>

namespace animclip {
namespace {

// A rectangle from its four edges, right and bottom exclusive.
QRect FromEdges(long long left, long long top, long long right, long long bottom)
{
    // Edges arrive as long long and are narrowed to int only here; the width is right minus left,
    // so left 3 and right 10 give a width of 7.
    return QRect(QPoint(static_cast<int>(left), static_cast<int>(top)),
                 QSize(static_cast<int>(right - left), static_cast<int>(bottom - top)));
}

} // namespace

QColor FrameBackground(bool transparentOutside)
{
    return transparentOutside ? QColor(0, 255, 0) : QColor(0, 0, 0);
}

QRect SourceRect(int recordedWidth, const RecordingGeometry& geometry)
{
    // r maps video pixels to recorded pixels: a 1920-wide video recorded 480 wide gives r = 0.25,
    // so a crop left edge at 400 lands at 100.
    const double r = static_cast<double>(recordedWidth) / geometry.VideoWidth;
    return FromEdges(shell::Round(geometry.CropLeft * r), shell::Round(geometry.CropTop * r),
                     shell::Round((geometry.CropLeft + geometry.CropWidth) * r),
                     shell::Round((geometry.CropTop + geometry.CropHeight) * r));
}

QRect DestinationRect(const RecordingGeometry& geometry)
{
    const double W = geometry.GifWidth;
    const double H = geometry.GifHeight;
    const double cropAspect = static_cast<double>(geometry.CropWidth) / geometry.CropHeight;
    // Compares aspect ratios: a 200 x 100 GIF (2.0) with a 300 x 100 crop (3.0) takes this branch,
    // and the fitted picture starts at the left edge and is centred vertically.
    if (W / H < cropAspect) {
        // Relatively wider crop area: full width, bars above and below.
        const double top = H / 2 - geometry.FitHeight / 2;
        return FromEdges(0, shell::Round(top), shell::Round(geometry.FitWidth),
                         shell::Round(top + geometry.FitHeight));
    }
    // Otherwise the crop is relatively taller and is centred horizontally from the top: W 200 and
    // FitWidth 150 give left 25 and right 175.
    const double left = W / 2 - geometry.FitWidth / 2;
    return FromEdges(shell::Round(left), 0, shell::Round(left + geometry.FitWidth), shell::Round(geometry.FitHeight));
}

void ComposeFrame(QImage& FrameImage, const QImage& recorded, const RecordingGeometry& geometry,
                  const QColor& background)
{
    if (FrameImage.isNull() || FrameImage.width() != geometry.GifWidth || FrameImage.height() != geometry.GifHeight) {
        throw std::runtime_error("no frame picture of the GIF size");
    }
    QPainter painter(&FrameImage);
    // The whole frame is refilled first, so nothing of a previous frame composed into the same
    // picture survives.
    painter.fillRect(FrameImage.rect(), background);
    if (!recorded.isNull()) {
        painter.drawImage(DestinationRect(geometry), recorded, SourceRect(recorded.width(), geometry));
    }
}

} // namespace animclip
