#include "shell/Look.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

// Resources of a static library are registered by hand, outside any namespace.
static void InitShellResources()
{
    Q_INIT_RESOURCE(shell);
}

namespace shell {

void ApplyLook(QApplication& app)
{
    InitShellResources();
    if (QStyle* fusion = QStyleFactory::create(QStringLiteral("Fusion"))) {
        QApplication::setStyle(fusion);
    }
    QFile sheet(QStringLiteral(":/shell/vantorel.qss"));
    if (sheet.open(QIODevice::ReadOnly | QIODevice::Text)) {
        app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    }
}

} // namespace shell
