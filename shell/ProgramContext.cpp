#include "shell/ProgramContext.h"

#include "shell/RealDesktop.h"
#include "shell/RealDialogs.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

namespace shell {

namespace {

const QString kOpenOption = QStringLiteral("--open");

void CopyLineToStandardError(const QString& line)
{
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    std::fflush(stderr);
}

} // namespace

ProgramContext ProgramContext::Real(const QStringList& arguments)
{
    static RealDialogs dialogs;
    static RealDesktop desktop;
    ProgramContext context;
    QStringList rest = arguments.mid(1);
    const qsizetype open = rest.indexOf(kOpenOption);
    if (open >= 0) {
        context.openFile = rest.value(open + 1);
        rest.remove(open, std::min<qsizetype>(2, rest.size() - open));
    }
    context.firstArgument = rest.value(0);
    // The real path of the executable: a program started through a link
    // finds the folders that lie beside its file.
    context.programFolder = QCoreApplication::applicationDirPath();
    if (qEnvironmentVariableIsSet("VANTOREL_LOG_TO_STDERR")) {
        context.logCopy = &CopyLineToStandardError;
    }
    context.dialogs = &dialogs;
    context.desktop = &desktop;
    return context;
}

} // namespace shell
