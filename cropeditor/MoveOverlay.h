#pragma once

#include <QWidget>

namespace cropeditor {

// animclip's CropImage: an empty, transparent area over the inside of the
// crop frame with the four-way move cursor; dragging it moves the frame.
class MoveOverlay : public QWidget {
    Q_OBJECT

public:
    explicit MoveOverlay(QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace cropeditor
