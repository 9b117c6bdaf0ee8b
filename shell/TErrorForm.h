#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

namespace shell {

// The error dialog of ReportError: the message of the current report under
// "The following error occured:", and one OK button that also answers
// Escape. No close box; centred on the screen; 375 pixels wide, its height
// set again each time it is shown: the program's height, grown by what a
// message needs beyond the two lines its label has room for.
class TErrorForm : public QDialog {
    Q_OBJECT
public:
    TErrorForm(int clientHeight, QWidget* parent);

    void SetMessage(const QString& message);
    QString Message() const;

    // Escape and every other way out end the dialog as OK.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

    // The client height the current message needs.
    int ClientHeight() const { return clientHeight_ + grown_; }

private:
    int clientHeight_;
    int grown_ = 0;
    QString message_;
    QLabel* lblErrorText_;
    QLabel* reportLabel_;
    QPushButton* ok_;
};

} // namespace shell
