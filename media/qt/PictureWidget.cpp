/*
 * Holds a shared Picture and paints it in the rect that FitPictureInPanel computes from the
 * widget's current size, with black around it. PictureRect is recomputed on every paint, so a
 * resize needs no extra state. The mouse handlers only turn Qt events into the widget's own
 * signals with integer coordinates.
 */
#include "media/qt/PictureWidget.h"

#include <QMouseEvent>
#include <QPainter>

#include "media/engine/DisplayGeometry.h"
#include "media/qt/PictureImage.h"

namespace media {

PictureWidget::PictureWidget(QWidget* parent) : QWidget(parent)
{
    // Opaque paint is correct because paintEvent fills the whole rect black before drawing.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Tracking is on so that moves are reported even without a button held.
    setMouseTracking(true);
}

void PictureWidget::SetPicture(std::shared_ptr<const Picture> picture)
{
    picture_ = std::move(picture);
    update();
}

QRect PictureWidget::PictureRect() const
{
    if (!picture_)
        return QRect();
    const FitRect fit = FitPictureInPanel(width(), height(), picture_->width, picture_->height);
    return QRect(fit.left, fit.top, fit.width, fit.height);
}

void PictureWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::black);
    if (!picture_)
        return;
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // ViewAsImage wraps the pixels without copying; picture_ keeps them alive while they are
    // drawn.
    painter.drawImage(PictureRect(), ViewAsImage(*picture_));
}

void PictureWidget::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void PictureWidget::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseMove(event->modifiers(), at.x(), at.y());
}

void PictureWidget::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    emit MouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

} // namespace media
