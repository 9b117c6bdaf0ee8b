/*
 * Sets the picture widget to the screen's full rect at construction and on each screen resize,
 * then lowers it beneath the screen's other children.
 */
#include "media/module/ScreenBinding.h"

#include <QEvent>

namespace media {

ScreenBinding::ScreenBinding(QWidget* screen, QWidget* picture)
    : QObject(picture), screen_(screen), picture_(picture)
{
    screen->installEventFilter(this);
    Cover();
}

bool ScreenBinding::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == screen_ && event->type() == QEvent::Resize)
        Cover();
    // The event is passed on, so the screen still handles its own resize.
    return QObject::eventFilter(watched, event);
}

void ScreenBinding::Cover()
{
    if (!screen_ || !picture_)
        return;
    picture_->setGeometry(screen_->rect());
    picture_->lower();
}

} // namespace media
