#pragma once

#include "shell/ProgramWindow.h"

class QLabel;

namespace animclip {

// animclip's main window: turns a stretch of a video into a looping GIF.
// The frame, menus, log, error path, settings and close come from the shell.
class TForm1 : public shell::ProgramWindow {
    Q_OBJECT
public:
    explicit TForm1(const shell::ProgramContext& context);

    QLabel* LabelStatus() const { return LabelStatus_; }

private:
    QLabel* LabelStatus_;
};

} // namespace animclip
