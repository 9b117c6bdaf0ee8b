#pragma once

#include <QDialog>

class QProgressBar;

namespace shell {

// The processing window shown while recorded frames become a GIF: a label
// and a gauge from 0 to 100 without text. No border icons, fixed size,
// centred over the main window.
class TProcForm : public QDialog {
    Q_OBJECT
public:
    explicit TProcForm(QWidget* parent);

    QProgressBar* Gauge() const { return Gauge_; }

private:
    QProgressBar* Gauge_;
};

} // namespace shell
