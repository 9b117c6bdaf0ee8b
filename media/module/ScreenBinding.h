#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

namespace media {

// Keeps a picture widget covering its screen widget (the panel the program
// hands to the player) whenever the screen is resized, and below the
// screen's other children (the crop handles and lines are drawn on top).
class ScreenBinding : public QObject {
    Q_OBJECT
public:
    ScreenBinding(QWidget* screen, QWidget* picture);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Cover();

    QPointer<QWidget> screen_;
    QPointer<QWidget> picture_;
};

} // namespace media
