/*
 * Desktop that acts on the real system, overriding both actions, and final.
 */
#pragma once

#include "shell/Desktop.h"

namespace shell {

class RealDesktop final : public Desktop {
public:
    bool OpenUrl(const QUrl& url) override;
    bool StartProgram(const QString& path) override;
};

} // namespace shell
