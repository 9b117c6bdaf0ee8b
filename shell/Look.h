#pragma once

class QApplication;

namespace shell {

// The one look of both programs: the Fusion style under the shared style
// sheet (look/vantorel.qss).
void ApplyLook(QApplication& app);

} // namespace shell
