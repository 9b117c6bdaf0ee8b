#include "cropeditor/CropFrameLayout.h"

#include <algorithm>

namespace cropeditor {

namespace {

// A line is one pixel thick; its length runs from one handle point to the
// next. An inverted frame gives a line of no length rather than a negative one.
QRect HorizontalLine(QPoint from, int length_px)
{
    return {from, QSize(std::max(0, length_px), 1)};
}

QRect VerticalLine(QPoint from, int length_px)
{
    return {from, QSize(1, std::max(0, length_px))};
}

QPoint PointOf(QPoint place)
{
    return place + QPoint(kHandlePointOffset_px, kHandlePointOffset_px);
}

} // namespace

CropFrameLayout CompleteFrame(QPoint leftTop, QPoint rightBottom)
{
    const QPoint lt = leftTop;
    const QPoint rb = rightBottom;
    const QPoint lb(lt.x(), rb.y());
    const QPoint rt(rb.x(), lt.y());

    CropFrameLayout frame;
    frame.handles[CropHandleId::LeftTop] = lt;
    frame.handles[CropHandleId::RightBottom] = rb;
    frame.handles[CropHandleId::LeftBottom] = lb;
    frame.handles[CropHandleId::RightTop] = rt;
    // Integer division truncates toward zero, which is the halving wanted here.
    frame.handles[CropHandleId::LeftMiddle] = QPoint(lt.x(), lt.y() + (lb.y() - lt.y()) / 2);
    frame.handles[CropHandleId::TopMiddle] = QPoint(lt.x() + (rt.x() - lt.x()) / 2, lt.y());
    frame.handles[CropHandleId::BottomMiddle] = QPoint(lb.x() + (rb.x() - lb.x()) / 2, lb.y());
    frame.handles[CropHandleId::RightMiddle] = QPoint(rt.x(), rt.y() + (rb.y() - rt.y()) / 2);

    const int width_px = rt.x() - lt.x();
    const int height_px = lb.y() - lt.y();
    frame.lnleft = VerticalLine(PointOf(lt), height_px);
    frame.lnright = VerticalLine(PointOf(rt), rb.y() - rt.y());
    frame.lntop = HorizontalLine(PointOf(lt), width_px);
    frame.lnBottom = HorizontalLine(PointOf(lb), width_px);

    frame.cropImage = QRect(QPoint(frame.lnleft.left(), frame.lntop.top()),
                            QSize(std::max(0, frame.lnright.left() - frame.lnleft.left()),
                                  std::max(0, frame.lnBottom.top() - frame.lntop.top())));
    return frame;
}

} // namespace cropeditor
