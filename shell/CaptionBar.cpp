/*
 * Builds the caption bar of a frameless window: a caption label, a stretch, then Support, minimise
 * and close buttons whose clicks are forwarded as the bar's own signals. A left press on the bar
 * first asks the platform to move the window. Only when that is refused does the bar track the
 * drag itself: it keeps the press offset in dragOffset_ and moves the window on each mouse move
 * until release.
 */
#include "shell/CaptionBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

namespace shell {
namespace {

QPushButton* MakeButton(const QString& text, const QString& objectName, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(objectName);
    // No focus and an arrow cursor, so clicking a caption button does not take the keyboard from
    // the window's controls.
    button->setFocusPolicy(Qt::NoFocus);
    button->setCursor(Qt::ArrowCursor);
    return button;
}

} // namespace

CaptionBar::CaptionBar(const QString& caption, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CaptionBar"));
    setAttribute(Qt::WA_StyledBackground);
    // Fixed 28-pixel height; the layout's 2-pixel top and bottom margins leave 24 pixels for the
    // label and buttons.
    setFixedHeight(28);

    caption_ = new QLabel(caption, this);
    caption_->setObjectName(QStringLiteral("CaptionLabel"));
    SupportButton_ = MakeButton(QStringLiteral("Support   "), QStringLiteral("SupportButton"), this);
    QPushButton* minimize = MakeButton(QStringLiteral("_"), QStringLiteral("MinimizeButton"), this);
    QPushButton* close = MakeButton(QStringLiteral("\u00D7"), QStringLiteral("CloseButton"), this);
    minimize->setToolTip(QStringLiteral("Minimize"));
    close->setToolTip(QStringLiteral("Close"));

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(10, 2, 4, 2);
    layout->setSpacing(2);
    layout->addWidget(caption_);
    layout->addStretch();
    layout->addWidget(SupportButton_);
    layout->addSpacing(6);
    layout->addWidget(minimize);
    layout->addWidget(close);

    connect(SupportButton_, &QPushButton::clicked, this, &CaptionBar::SupportClicked);
    connect(minimize, &QPushButton::clicked, this, &CaptionBar::MinimizeClicked);
    connect(close, &QPushButton::clicked, this, &CaptionBar::CloseClicked);
}

void CaptionBar::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // Window managers that can move the window themselves do it best.
    if (QWindow* handle = window()->windowHandle(); handle && handle->startSystemMove()) {
        return;
    }
    dragging_ = true;
    // The offset from the frame's top-left to the cursor. For example, a press at (300,110) on a
    // frame at (200,100) stores (100,10), so each move places the frame at the cursor minus
    // (100,10).
    dragOffset_ = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
}

void CaptionBar::mouseMoveEvent(QMouseEvent* event)
{
    if (dragging_) {
        window()->move(event->globalPosition().toPoint() - dragOffset_);
    }
}

void CaptionBar::mouseReleaseEvent(QMouseEvent* event)
{
    // Cleared on every release, including when the system move handled the drag and dragging_ was
    // never set.
    dragging_ = false;
    QWidget::mouseReleaseEvent(event);
}

QString CaptionBar::Caption() const
{
    return caption_->text();
}

void CaptionBar::SetCaption(const QString& caption)
{
    caption_->setText(caption);
}

} // namespace shell
