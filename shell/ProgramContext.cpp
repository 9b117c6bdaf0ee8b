#include "shell/ProgramContext.h"

#include "shell/RealDesktop.h"
#include "shell/RealDialogs.h"

#include <QCoreApplication>

namespace shell {

ProgramContext ProgramContext::Real(const QStringList& arguments)
{
    static RealDialogs dialogs;
    static RealDesktop desktop;
    ProgramContext context;
    context.firstArgument = arguments.value(1);
    context.programFolder = QCoreApplication::applicationDirPath();
    context.dialogs = &dialogs;
    context.desktop = &desktop;
    return context;
}

} // namespace shell
