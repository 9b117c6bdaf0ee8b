#pragma once

#include <QWidget>

#include <memory>

#include "media/engine/Picture.h"

namespace media {

// Paints the latest picture scaled to fit, aspect kept, centred on black,
// and reports mouse presses, moves and releases in its own pixels (the crop
// editor works on them).
class PictureWidget : public QWidget {
    Q_OBJECT
public:
    explicit PictureWidget(QWidget* parent = nullptr);

    // The picture to paint from now on; nullptr paints black.
    void SetPicture(std::shared_ptr<const Picture> picture);
    std::shared_ptr<const Picture> ShownPicture() const { return picture_; }

    // Where the picture lands inside the widget (empty without a picture).
    QRect PictureRect() const;

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    std::shared_ptr<const Picture> picture_;
};

} // namespace media
