#pragma once

#include <QDialog>

class QLabel;

namespace shell {

// The error dialog of ReportError: the message of the current report under
// "The following error occured:", and one OK button that also answers
// Escape. No close box; centred on the screen; 375 pixels wide, its height
// set again each time it is shown.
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

private:
    int clientHeight_;
    QLabel* lblErrorText_;
};

} // namespace shell
