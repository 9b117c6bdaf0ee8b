#pragma once

#include <QPoint>
#include <QWidget>

class QLabel;
class QPushButton;

namespace shell {

// The caption bar the frameless main windows draw themselves: the caption,
// the "Support   " button, minimise and close. Dragging the bar moves the
// window.
class CaptionBar : public QWidget {
    Q_OBJECT
public:
    CaptionBar(const QString& caption, QWidget* parent);

    QPushButton* SupportButton() const { return SupportButton_; }
    QString Caption() const;
    void SetCaption(const QString& caption);

signals:
    void SupportClicked();
    void MinimizeClicked();
    void CloseClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* caption_;
    QPushButton* SupportButton_;
    QPoint dragOffset_;
    bool dragging_ = false;
};

} // namespace shell
