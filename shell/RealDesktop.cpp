/*
 * Carries out the two desktop actions on the real system and returns Qt's success flag for each.
 */
#include "shell/RealDesktop.h"

#include <QDesktopServices>
#include <QProcess>
#include <QUrl>

namespace shell {

bool RealDesktop::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}

bool RealDesktop::StartProgram(const QString& path)
{
    // The program is started detached with no arguments and is not waited for.
    return QProcess::startDetached(path, {});
}

} // namespace shell
