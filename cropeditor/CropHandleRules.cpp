/*
 * Applies the rules a handle drag goes through. MoveDropped rejects a proposed place that reaches
 * or crosses the opposite side. ClampToPicture pulls an accepted place onto the picture and away
 * from the opposite handle. CornersAfterMove then reduces the result to the two corners the frame
 * is rebuilt from. Each function works on handle places as they stand before the move.
 */
#include "cropeditor/CropHandleRules.h"

namespace cropeditor {

bool MoveDropped(CropHandleId handle, QPoint proposed, const HandlePlaces& current)
{
    const int nx = proposed.x();
    const int ny = proposed.y();
    const QPoint lt = current[CropHandleId::LeftTop];
    const QPoint rb = current[CropHandleId::RightBottom];
    const QPoint lb = current[CropHandleId::LeftBottom];
    const QPoint rt = current[CropHandleId::RightTop];
    switch (handle) {
    // Equal coordinates count as crossing: LeftTop proposed at x 100 while RightBottom is at x 100
    // is dropped.
    case CropHandleId::LeftTop: return nx >= rb.x() || ny >= rb.y();
    case CropHandleId::RightBottom: return nx <= lt.x() || ny <= lt.y();
    // LeftBottom must stay left of RightTop but below it, so its vertical test points the other
    // way from LeftTop's.
    case CropHandleId::LeftBottom: return nx >= rt.x() || ny <= rt.y();
    case CropHandleId::RightTop: return nx <= lb.x() || ny >= lb.y();
    // A middle handle is tested only on its own axis, against the opposite middle handle.
    case CropHandleId::TopMiddle: return ny >= current[CropHandleId::BottomMiddle].y();
    case CropHandleId::BottomMiddle: return ny <= current[CropHandleId::TopMiddle].y();
    case CropHandleId::LeftMiddle: return nx >= current[CropHandleId::RightMiddle].x();
    case CropHandleId::RightMiddle: return nx <= current[CropHandleId::LeftMiddle].x();
    }
    // Unreachable for the eight enumerators; an unknown id counts as dropped.
    return true;
}

namespace {

constexpr int kOffset = kHandlePointOffset_px;
constexpr int kSpan = kMinimumCropSpan_px;

// Places are handle widget corners, but the test uses the point, place + kOffset: with
// picture.left 20 the smallest left place is 16.
void ClampLeftEdge(int& left, const PictureEdges& picture)
{
    if (left + kOffset < picture.left)
        left = picture.left - kOffset;
}

void ClampTopEdge(int& top, const PictureEdges& picture)
{
    if (top + kOffset < picture.top)
        top = picture.top - kOffset;
}

// Takes the left coordinate because every place is a left/top pair; the point may sit on the right
// edge itself but not beyond it.
void ClampRightEdge(int& left, const PictureEdges& picture)
{
    if (left + kOffset > picture.right)
        left = picture.right - kOffset;
}

void ClampBottomEdge(int& top, const PictureEdges& picture)
{
    if (top + kOffset > picture.bottom)
        top = picture.bottom - kOffset;
}

// The moved coordinate stays at least kSpan before `limit`.
void KeepBefore(int& coordinate, int limit)
{
    // For example, limit 100 and coordinate 95 give 92, keeping the span of 8.
    if (limit - coordinate < kSpan)
        coordinate = limit - kSpan;
}

// The moved coordinate stays at least kSpan after `limit`.
void KeepAfter(int& coordinate, int limit)
{
    if (coordinate - limit < kSpan)
        coordinate = limit + kSpan;
}

} // namespace

QPoint ClampToPicture(CropHandleId handle, QPoint place, const HandlePlaces& current,
                      const PictureEdges& picture)
{
    int left = place.x();
    int top = place.y();
    const QPoint lt = current[CropHandleId::LeftTop];
    const QPoint rb = current[CropHandleId::RightBottom];
    const QPoint lb = current[CropHandleId::LeftBottom];
    const QPoint rt = current[CropHandleId::RightTop];
    switch (handle) {
    case CropHandleId::LeftTop:
        // Edges first, then span. With picture.left 20 and RightTop at x 18, left first becomes
        // 16, then KeepBefore moves it to 10.
        ClampLeftEdge(left, picture);
        ClampTopEdge(top, picture);
        KeepBefore(left, rt.x());
        KeepBefore(top, lb.y());
        break;
    case CropHandleId::RightBottom:
        ClampRightEdge(left, picture);
        ClampBottomEdge(top, picture);
        KeepAfter(left, lt.x());
        KeepAfter(top, lt.y());
        break;
    case CropHandleId::LeftBottom:
        ClampLeftEdge(left, picture);
        ClampBottomEdge(top, picture);
        KeepBefore(left, rb.x());
        KeepAfter(top, lt.y());
        break;
    case CropHandleId::RightTop:
        ClampRightEdge(left, picture);
        ClampTopEdge(top, picture);
        KeepAfter(left, lt.x());
        KeepBefore(top, rb.y());
        break;
    case CropHandleId::TopMiddle:
        ClampTopEdge(top, picture);
        // Measured against RightBottom's y, which CompleteFrame gives BottomMiddle as well.
        KeepBefore(top, rb.y());
        break;
    case CropHandleId::BottomMiddle:
        ClampBottomEdge(top, picture);
        KeepAfter(top, current[CropHandleId::TopMiddle].y());
        break;
    case CropHandleId::LeftMiddle:
        ClampLeftEdge(left, picture);
        KeepBefore(left, current[CropHandleId::RightMiddle].x());
        break;
    case CropHandleId::RightMiddle:
        ClampRightEdge(left, picture);
        KeepAfter(left, current[CropHandleId::LeftMiddle].x());
        break;
    }
    // A middle handle returns its other coordinate unchanged; CornersAfterMove never reads it.
    return {left, top};
}

FrameCorners CornersAfterMove(CropHandleId handle, QPoint place, FrameCorners before)
{
    QPoint lt = before.leftTop;
    QPoint rb = before.rightBottom;
    switch (handle) {
    case CropHandleId::LeftTop: lt = place; break;
    case CropHandleId::RightBottom: rb = place; break;
    // LeftBottom's x belongs to the left-top corner and its y to the right-bottom corner.
    case CropHandleId::LeftBottom:
        lt.setX(place.x());
        rb.setY(place.y());
        break;
    case CropHandleId::RightTop:
        lt.setY(place.y());
        rb.setX(place.x());
        break;
    // A middle handle copies only its own axis, so its partners follow along that axis alone.
    case CropHandleId::TopMiddle: lt.setY(place.y()); break;
    case CropHandleId::BottomMiddle: rb.setY(place.y()); break;
    case CropHandleId::LeftMiddle: lt.setX(place.x()); break;
    case CropHandleId::RightMiddle: rb.setX(place.x()); break;
    }
    return {lt, rb};
}

} // namespace cropeditor
