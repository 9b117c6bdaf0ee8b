#include "cropeditor/CropHandle.h"

#include <QPainter>
#include <QPalette>
#include <qdrawutil.h>

namespace cropeditor {

namespace {

Qt::CursorShape CursorOf(CropHandleId id)
{
    switch (id) {
    case CropHandleId::LeftTop:
    case CropHandleId::RightBottom: return Qt::SizeFDiagCursor; // top-left to bottom-right
    case CropHandleId::RightTop:
    case CropHandleId::LeftBottom: return Qt::SizeBDiagCursor; // top-right to bottom-left
    case CropHandleId::LeftMiddle:
    case CropHandleId::RightMiddle: return Qt::SizeHorCursor;
    case CropHandleId::TopMiddle:
    case CropHandleId::BottomMiddle: return Qt::SizeVerCursor;
    }
    return Qt::ArrowCursor;
}

} // namespace

CropHandle::CropHandle(CropHandleId id, bool bevelled, QWidget* parent)
    : QWidget(parent)
    , id_(id)
    , bevelled_(bevelled)
{
    setObjectName(QString::fromLatin1(HandleName(id)));
    setFixedSize(kHandleWidth_px, kHandleHeight_px);
    setCursor(CursorOf(id));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CropHandle::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (bevelled_) {
        // A dark outline keeps the white handle in sight on bright
        // pictures; the raised bevel sits inside it.
        painter.setPen(QColor(32, 32, 32));
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
        QPalette bevel;
        bevel.setColor(QPalette::Light, Qt::white);
        bevel.setColor(QPalette::Dark, QColor(128, 128, 128));
        qDrawShadePanel(&painter, rect().adjusted(1, 1, -1, -1), bevel, /*sunken=*/false, /*lineWidth=*/1);
    }
}

} // namespace cropeditor
