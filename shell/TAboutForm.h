#pragma once

#include <QDialog>

class QLabel;
class QUrl;

namespace shell {

// The About dialog: the logo across the top, "Version 2.5", and link labels
// for the home page and the support page. Links are handed out through
// LinkClicked rather than opened here.
class TAboutForm : public QDialog {
    Q_OBJECT
public:
    // `logoPath`: logo.bmp of the data folder. Without it the logo panel
    // stays empty.
    TAboutForm(const QString& logoPath, QWidget* parent);

    bool HasLogo() const;

signals:
    void LinkClicked(const QUrl& url);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* LogoImage_;
};

} // namespace shell
