#include "shell/ProgramStart.h"

#include "shell/Look.h"
#include "shell/ProgramWindow.h"
#include "shell/TAboutForm.h"
#include "shell/TErrorForm.h"
#include "shell/TLogForm.h"
#include "shell/TProcForm.h"

namespace shell {

void PrepareApplication(QApplication& app)
{
    QApplication::setOrganizationName(QStringLiteral("Tavrelin"));
    QApplication::setApplicationName(QStringLiteral("Vantorel"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vantorel"));
    ApplyLook(app);
}

void CreateForms(ProgramWindow& form1)
{
    auto* procForm = new TProcForm(&form1);
    auto* aboutForm = new TAboutForm(form1.DataFilePath(QStringLiteral("logo.bmp")), &form1);
    auto* errorForm = new TErrorForm(form1.Style().errorFormClientHeight, &form1);
    auto* logForm = new TLogForm(&form1);
    form1.AttachForms(procForm, aboutForm, errorForm, logForm);
}

} // namespace shell
