/*
 * Lays out the error dialog at fixed positions and keeps its height in step with the message.
 * SetMessage stores the text and lets the message label measure the wrapped text at its fixed
 * width. It then shifts the report line and OK button down by the excess, recorded in grown_, and
 * ClientHeight adds that excess to the height given at construction. showEvent applies that height
 * and centres the frame on the primary screen's available area, and reject turns every dismissal
 * into accept.
 */
#include "shell/TErrorForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace shell {
namespace {

constexpr int kClientWidth = 375;
// The message label's place; the report line and OK sit below it.
constexpr QRect kMessageRect(56, 26, 309, 32);
constexpr int kReportTop = 60;
constexpr int kOkTop = 92;

// A path breaks after each separator, so a long one wraps like words do.
QString Breakable(const QString& text)
{
    // A zero-width space after each slash or backslash gives word wrap a break point without
    // showing anything. The tooltip and Message keep the unaltered text.
    QString shown = text;
    shown.replace(u'/', QStringLiteral("/\u200B"));
    shown.replace(u'\\', QStringLiteral("\\\u200B"));
    return shown;
}

QLabel* MakeLabel(QWidget* parent, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(geometry);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

} // namespace

TErrorForm::TErrorForm(int clientHeight, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), clientHeight_(clientHeight)
{
    setObjectName(QStringLiteral("ErrorForm"));
    setWindowTitle(QStringLiteral("Error!"));
    setModal(true);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("ErrorIcon"));
    icon->setGeometry(12, 10, 32, 32);
    // The style's critical icon is drawn at 32 by 32 to fill its label exactly.
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));

    MakeLabel(this, QStringLiteral("The following error occured:"), QRect(56, 8, 309, 16))
        ->setObjectName(QStringLiteral("ErrorTitleLabel"));
    lblErrorText_ = MakeLabel(this, QStringLiteral("..."), kMessageRect);
    lblErrorText_->setObjectName(QStringLiteral("lblErrorText"));
    reportLabel_ = MakeLabel(this, QStringLiteral("Error report is generated. Please send it to developers."),
                             QRect(12, kReportTop, 351, 30));
    reportLabel_->setObjectName(QStringLiteral("ErrorReportLabel"));

    ok_ = new QPushButton(QStringLiteral("OK"), this);
    ok_->setObjectName(QStringLiteral("OKButton"));
    ok_->setGeometry((kClientWidth - 75) / 2, kOkTop, 75, 25);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(kClientWidth, clientHeight_);
}

void TErrorForm::SetMessage(const QString& message)
{
    message_ = message;
    lblErrorText_->setText(Breakable(message));
    lblErrorText_->setToolTip(message);
    // The box grows by what the message needs beyond its label's two lines.
    grown_ = std::max(0, lblErrorText_->heightForWidth(kMessageRect.width()) - kMessageRect.height());
    lblErrorText_->setGeometry(kMessageRect.adjusted(0, 0, 0, grown_));
    reportLabel_->move(reportLabel_->x(), kReportTop + grown_);
    ok_->move(ok_->x(), kOkTop + grown_);
    // A hidden dialog gets its new height in showEvent instead.
    if (isVisible()) {
        setFixedSize(kClientWidth, ClientHeight());
    }
}

QString TErrorForm::Message() const
{
    return message_;
}

void TErrorForm::reject()
{
    accept();
}

void TErrorForm::showEvent(QShowEvent* event)
{
    setFixedSize(kClientWidth, ClientHeight());
    // With no primary screen, the position is left to the window system.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace shell
