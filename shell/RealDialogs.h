#pragma once

#include "shell/Dialogs.h"

#include <QStringList>

namespace shell {

// Dialogs shown to the user.
class RealDialogs final : public Dialogs {
public:
    int ExecModal(QDialog& dialog) override;
    void ShowMessage(QWidget* parent, const QString& title, const QString& text, MessageKind kind) override;
    bool Execute(FileDialog& dialog, QWidget* parent) override;
};

// "AVI files|*.avi;|Any|*.*" as Qt name filters: "AVI files (*.avi)", "Any (*.*)".
QStringList QtNameFilters(const QString& filter);

} // namespace shell
