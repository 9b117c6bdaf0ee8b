#pragma once

#include <QString>

class QDialog;
class QWidget;

namespace shell {

struct FileDialog;

enum class MessageKind { Information, Warning, Error };

// Every modal window of the programs runs through this interface, so the
// programs run headless in tests: RealDialogs shows them to the user, the
// test double in shell/testing answers them from a queue.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Shows one of the programs' own windows modally; returns its result
    // code (QDialog::Accepted when it ended with OK).
    virtual int ExecModal(QDialog& dialog) = 0;

    // A plain message box with only an OK button.
    virtual void ShowMessage(QWidget* parent, const QString& title, const QString& text, MessageKind kind) = 0;

    // Runs an open or save dialog; on confirmation stores the choice in
    // `dialog` (FileName, Files, FilterIndex) and returns true.
    virtual bool Execute(FileDialog& dialog, QWidget* parent) = 0;
};

} // namespace shell
