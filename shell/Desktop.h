#pragma once

#include <QString>

class QUrl;

namespace shell {

// What the programs ask of the desktop: open a document, folder or web page
// with its associated program, and start another program. RealDesktop does
// it; the test double in shell/testing only records the requests.
class Desktop {
public:
    virtual ~Desktop() = default;

    virtual bool OpenUrl(const QUrl& url) = 0;
    // Starts the program file at `path` with no arguments, detached.
    virtual bool StartProgram(const QString& path) = 0;
};

} // namespace shell
