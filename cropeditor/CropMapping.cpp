/*
 * Converts between crop values in video pixels and handle places on the video surface, under two
 * mappings. The first divides by one scale, VideoWidth / DisplayWidth, and offsets by a stored
 * picture rectangle. The second fits the video into the panel with its shape kept, centred in the
 * leftover margin. Every surface coordinate passes through RoundToCoordinate. Size problems throw
 * std::domain_error, except in PanelFitCornersToValues, which returns no value. A crop point lies
 * kHandlePointOffset_px right of and below its handle place.
 */
#include "cropeditor/CropMapping.h"

#include "shell/Round.h"

#include <cmath>
#include <stdexcept>

namespace cropeditor {

namespace {

// Far larger than any surface, small enough that sums and differences of two
// coordinates stay inside int.
constexpr double kCoordinateLimit = 1 << 24;

void RequireSize(QSize size, const char* what)
{
    // Zero or negative sides throw before any division uses them.
    if (size.width() <= 0 || size.height() <= 0)
        throw std::domain_error(what);
}

// The scale of animclip's mapping: video pixels per surface pixel.
double DisplayScale(const PictureGeometry& picture)
{
    if (picture.DisplayWidth == 0)
        throw std::domain_error("picture rectangle without width");
    // Video 1920 shown 960 wide gives 2; height is never used, so both axes share this scale.
    return static_cast<double>(picture.VideoWidth) / picture.DisplayWidth;
}

struct PanelFit {
    double scale;      // surface pixels per video pixel
    double margin_px;  // panel space left beside (wider panel) or above and below the picture
    bool widerPanel;
};

PanelFit FitOf(QSize panel, QSize picture)
{
    const double pw = panel.width();
    const double ph = panel.height();
    // Panel 800x400, picture 1920x1080: 800 > 1920 * 400 / 1080 ≈ 711.1, so s = 400 / 1080 ≈ 0.370
    // and the margin is ≈ 88.9.
    if (PanelIsRelativelyWider(panel, picture)) {
        const double s = ph / picture.height();
        return {s, pw - picture.width() * s, true};
    }
    const double s = pw / picture.width();
    return {s, ph - picture.height() * s, false};
}

} // namespace

int RoundToCoordinate(double value)
{
    // The limit also keeps the int cast below defined.
    if (!std::isfinite(value) || std::fabs(value) > kCoordinateLimit)
        throw std::range_error("coordinate out of range");
    return static_cast<int>(shell::Round(value));
}

FrameCorners DisplayScaleValuesToCorners(const CropValues& values, const PictureGeometry& picture,
                                         int farCornerInset_px)
{
    const double s = DisplayScale(picture);
    // DisplayWidth 0 has already thrown, so s is 0 only when VideoWidth is 0.
    if (s == 0)
        throw std::domain_error("video without width");
    const int nearInset = kHandlePointOffset_px;
    // Values left 200, s 2, DisplayLeft 30 give point 130 and place 126.
    const QPoint lt(RoundToCoordinate(values.left / s) + picture.DisplayLeft - nearInset,
                    RoundToCoordinate(values.top / s) + picture.DisplayTop - nearInset);
    // The far corner subtracts the caller's inset instead of the fixed 4.
    const QPoint rb(
        RoundToCoordinate((values.left + values.width) / s) + picture.DisplayLeft - farCornerInset_px,
        RoundToCoordinate((values.top + values.height) / s) + picture.DisplayTop - farCornerInset_px);
    return {lt, rb};
}

CropValues DisplayScaleCornersToValues(FrameCorners corners, const PictureGeometry& picture)
{
    const double s = DisplayScale(picture);
    const QPoint lt = corners.leftTop;
    const QPoint rb = corners.rightBottom;
    return {
        (lt.x() + kHandlePointOffset_px - picture.DisplayLeft) * s,
        (lt.y() + kHandlePointOffset_px - picture.DisplayTop) * s,
        (rb.x() - lt.x()) * s,
        (rb.y() - lt.y()) * s,
    };
}

bool PanelIsRelativelyWider(QSize panel, QSize picture)
{
    // Floating-point division keeps the fraction of PH / H that integer division would drop.
    return panel.width() > picture.width() * (static_cast<double>(panel.height()) / picture.height());
}

FrameCorners PanelFitValuesToCorners(const CropValues& values, QSize video, QSize panel,
                                     int farCornerInset_px)
{
    RequireSize(video, "video without size");
    const PanelFit fit = FitOf(panel, video);
    const double s = fit.scale;
    // Half the margin lies on each side, and the shift applies only along the axis that has
    // margin.
    const double shiftX = fit.widerPanel ? fit.margin_px / 2 : 0.0;
    const double shiftY = fit.widerPanel ? 0.0 : fit.margin_px / 2;
    const int nearInset = kHandlePointOffset_px;
    const QPoint lt(RoundToCoordinate(values.left * s + shiftX) - nearInset,
                    RoundToCoordinate(values.top * s + shiftY) - nearInset);
    const QPoint rb(RoundToCoordinate((values.left + values.width) * s + shiftX) - farCornerInset_px,
                    RoundToCoordinate((values.top + values.height) * s + shiftY) - farCornerInset_px);
    return {lt, rb};
}

std::optional<CropValues> PanelFitCornersToValues(FrameCorners corners, QSize frame, QSize panel)
{
    // An empty frame gives no value here instead of a throw.
    if (frame.width() <= 0 || frame.height() <= 0)
        return std::nullopt;
    const PanelFit fit = FitOf(panel, frame);
    const double s = fit.scale;
    // s is 0 when the panel has no height on the wider branch or no width on the other.
    if (s == 0)
        return std::nullopt;
    const double shiftX = fit.widerPanel ? fit.margin_px / 2 : 0.0;
    const double shiftY = fit.widerPanel ? 0.0 : fit.margin_px / 2;
    // Both places become points with the fixed 4-pixel offset, the far corner included.
    const QPoint ltPoint = corners.leftTop + QPoint(kHandlePointOffset_px, kHandlePointOffset_px);
    const QPoint rbPoint = corners.rightBottom + QPoint(kHandlePointOffset_px, kHandlePointOffset_px);
    const int l = RoundToCoordinate((ltPoint.x() - shiftX) / s);
    const int t = RoundToCoordinate((ltPoint.y() - shiftY) / s);
    const int r = RoundToCoordinate((rbPoint.x() - shiftX) / s);
    const int b = RoundToCoordinate((rbPoint.y() - shiftY) / s);
    // Each edge is rounded before subtracting, so sizes are whole: l 10.4 → 10 and r 20.6 → 21
    // give width 11.
    return CropValues{double(l), double(t), double(r - l), double(b - t)};
}

PictureEdges FitPictureInPanel(QSize video, QSize panel)
{
    RequireSize(video, "video without size");
    const double pw = panel.width();
    const double ph = panel.height();
    const double w = video.width();
    const double h = video.height();
    if (PanelIsRelativelyWider(panel, video)) {
        const double s = ph / h;
        const double fittedWidth = w * s;
        // Panel 800x400, video 1920x1080: left round(44.4) = 44, right round(755.6) = 756, bottom
        // 400.
        return {RoundToCoordinate((pw - fittedWidth) / 2), 0,
                RoundToCoordinate(fittedWidth + (pw - fittedWidth) / 2), RoundToCoordinate(h * s)};
    }
    const double s = pw / w;
    const double fittedHeight = h * s;
    return {0, RoundToCoordinate((ph - fittedHeight) / 2), RoundToCoordinate(w * s),
            RoundToCoordinate(fittedHeight + (ph - fittedHeight) / 2)};
}

} // namespace cropeditor
