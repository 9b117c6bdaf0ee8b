/*
 * Builds the About dialog by hand at fixed pixel positions: a logo strip across the top, product
 * and version labels, two caption-and-link rows and a centred OK button. The link labels open
 * nothing themselves. Their linkActivated is relayed as LinkClicked carrying the address as a
 * QUrl, so the receiver decides how to open it. The size is fixed in the constructor and again in
 * showEvent.
 */
#include "shell/TAboutForm.h"

#include "shell/WebPages.h"

#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QUrl>

namespace shell {
namespace {

constexpr int kClientWidth = 405;
constexpr int kClientHeight = 235;
constexpr int kLogoHeight = 55;

QLabel* MakeLink(QWidget* parent, const char* address, const QString& objectName, int top)
{
    const QString url = QLatin1String(address);
    auto* link = new QLabel(QStringLiteral("<a href=\"%1\">%1</a>").arg(url.toHtmlEscaped()), parent);
    link->setObjectName(objectName);
    link->setTextFormat(Qt::RichText);
    link->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    // Turned off so that activating a link only emits linkActivated.
    link->setOpenExternalLinks(false);
    link->setGeometry(104, top, kClientWidth - 104 - 12, 18);
    return link;
}

} // namespace

TAboutForm::TAboutForm(const QString& logoPath, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("AboutForm"));
    setWindowTitle(QStringLiteral("About"));

    LogoImage_ = new QLabel(this);
    LogoImage_->setObjectName(QStringLiteral("LogoImage"));
    LogoImage_->setGeometry(0, 0, kClientWidth, kLogoHeight);
    // Scaling stretches any logo to 405 by 55, so a bitmap of another size fills the strip instead
    // of being cropped.
    LogoImage_->setScaledContents(true);
    const QPixmap logo(logoPath);
    // A path that fails to load leaves the label without a pixmap, which HasLogo then reports.
    if (!logo.isNull()) {
        LogoImage_->setPixmap(logo);
    }

    auto* product = new QLabel(QStringLiteral("Vantorel"), this);
    product->setObjectName(QStringLiteral("ProductLabel"));
    product->setGeometry(16, 68, 200, 20);
    auto* version = new QLabel(QStringLiteral("Version 2.5"), this);
    version->setObjectName(QStringLiteral("VersionLabel"));
    version->setGeometry(16, 88, 200, 18);

    auto* homeCaption = new QLabel(QStringLiteral("Home page:"), this);
    homeCaption->setGeometry(16, 120, 84, 18);
    auto* supportCaption = new QLabel(QStringLiteral("Support:"), this);
    supportCaption->setGeometry(16, 144, 84, 18);
    for (QLabel* link : {MakeLink(this, web::HomePage, QStringLiteral("HomePageLink"), 120),
                         MakeLink(this, web::SupportPage, QStringLiteral("SupportLink"), 144)}) {
        connect(link, &QLabel::linkActivated, this, [this](const QString& address) { emit LinkClicked(QUrl(address)); });
    }

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    // (405 - 75) / 2 = 165 centres the 75-pixel button.
    ok->setGeometry((kClientWidth - 75) / 2, 196, 75, 25);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    setFixedSize(kClientWidth, kClientHeight);
}

bool TAboutForm::HasLogo() const
{
    // True only when the constructor's logo file loaded.
    return !LogoImage_->pixmap().isNull();
}

void TAboutForm::showEvent(QShowEvent* event)
{
    // Fixed again before each show, so the client area is 405 by 235 whenever the dialog appears.
    setFixedSize(kClientWidth, kClientHeight);
    QDialog::showEvent(event);
}

} // namespace shell
