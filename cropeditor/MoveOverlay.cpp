#include "cropeditor/MoveOverlay.h"

namespace cropeditor {

MoveOverlay::MoveOverlay(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("CropImage"));
    setCursor(Qt::SizeAllCursor);
    setAttribute(Qt::WA_NoSystemBackground);
}

void MoveOverlay::paintEvent(QPaintEvent* /*event*/)
{
    // Nothing: the video shows through.
}

} // namespace cropeditor
