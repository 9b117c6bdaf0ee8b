/*
 * Reports the left button from Qt's current mouse-button state.
 */
#include "shell/MouseState.h"

#include <QGuiApplication>

namespace shell {

bool IsMouseDown()
{
    return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
}

} // namespace shell
