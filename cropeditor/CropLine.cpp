/*
 * Paints one side of the frame: fills the whole widget with the fill colour, then draws a dotted
 * line in the dot colour along its first row or column.
 */
#include "cropeditor/CropLine.h"

#include <QPainter>
#include <QPen>

namespace cropeditor {

CropLine::CropLine(const QString& objectName, Qt::Orientation orientation, QColor fill,
                   QColor dots, QWidget* parent)
    : QWidget(parent)
    , orientation_(orientation)
    , fill_(fill)
    , dots_(dots)
{
    setObjectName(objectName);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CropLine::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.fillRect(rect(), fill_);
    painter.setPen(QPen(dots_, 1, Qt::DotLine));
    // Ends at width() - 1 because a one-pixel pen covers both end points.
    if (orientation_ == Qt::Horizontal)
        painter.drawLine(0, 0, width() - 1, 0);
    else
        painter.drawLine(0, 0, 0, height() - 1);
}

} // namespace cropeditor
