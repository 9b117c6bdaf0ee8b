#pragma once

#include <QDialog>
#include <QStringList>

class QPlainTextEdit;

namespace shell {

// The "Events Log" window: a read-only copy of the log taken when it opens,
// and an OK button. Sizeable, centred over the main window.
class TLogForm : public QDialog {
    Q_OBJECT
public:
    explicit TLogForm(QWidget* parent);

    // Empties mmoLog and adds every line, in order.
    void Fill(const QStringList& lines);
    QString Text() const;

signals:
    // The OK button was pressed; the window closes right after.
    void OkClicked();

private:
    QPlainTextEdit* mmoLog_;
};

} // namespace shell
