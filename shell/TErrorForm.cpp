#include "shell/TErrorForm.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace shell {
namespace {

constexpr int kClientWidth = 375;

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
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));

    MakeLabel(this, QStringLiteral("The following error occured:"), QRect(56, 8, 309, 16))
        ->setObjectName(QStringLiteral("ErrorTitleLabel"));
    lblErrorText_ = MakeLabel(this, QStringLiteral("..."), QRect(56, 26, 309, 32));
    lblErrorText_->setObjectName(QStringLiteral("lblErrorText"));
    MakeLabel(this, QStringLiteral("Error report is generated. Please send it to developers."),
              QRect(12, 60, 351, 30))
        ->setObjectName(QStringLiteral("ErrorReportLabel"));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry((kClientWidth - 75) / 2, 92, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(kClientWidth, clientHeight_);
}

void TErrorForm::SetMessage(const QString& message)
{
    lblErrorText_->setText(message);
    lblErrorText_->setToolTip(message);
}

QString TErrorForm::Message() const
{
    return lblErrorText_->text();
}

void TErrorForm::reject()
{
    accept();
}

void TErrorForm::showEvent(QShowEvent* event)
{
    setFixedSize(kClientWidth, clientHeight_);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = geometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
    QDialog::showEvent(event);
}

} // namespace shell
