#pragma once

#include <QColor>
#include <QWidget>

namespace cropeditor {

// One side of the crop frame: a one-pixel-thick strip filled with a dotted
// line (animclip: black dots on white; reclip: white dots on black).
class CropLine : public QWidget {
    Q_OBJECT

public:
    CropLine(const QString& objectName, Qt::Orientation orientation, QColor fill, QColor dots,
             QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Qt::Orientation orientation_;
    const QColor fill_;
    const QColor dots_;
};

} // namespace cropeditor
