/*
 * Builds the fixed-size processing dialog: a title bar without close buttons, a caption, and a
 * gauge from 0 to 100 without text. The gauge starts at 0 and is handed out through Gauge() for
 * callers to advance; nothing here moves it.
 */
#include "shell/TProcForm.h"

#include <QLabel>
#include <QProgressBar>

namespace shell {

TProcForm::TProcForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("ProcForm"));
    setWindowTitle(QStringLiteral("Processing recorded data..."));

    auto* label = new QLabel(QStringLiteral("Recorded data is being processed. Please wait..."), this);
    label->setObjectName(QStringLiteral("ProcLabel"));
    label->setGeometry(16, 14, 347, 18);

    Gauge_ = new QProgressBar(this);
    Gauge_->setObjectName(QStringLiteral("Gauge"));
    Gauge_->setGeometry(16, 42, 347, 20);
    Gauge_->setRange(0, 100);
    Gauge_->setValue(0);
    Gauge_->setTextVisible(false);

    setFixedSize(379, 80);
}

} // namespace shell
