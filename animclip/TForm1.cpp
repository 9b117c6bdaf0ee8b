#include "animclip/TForm1.h"

#include <QFrame>
#include <QLabel>

namespace animclip {
namespace {

constexpr QSize kClientSize(639, 429);
constexpr QRect kVideoArea(8, 48, 421, 295);

} // namespace

TForm1::TForm1(const shell::ProgramContext& context)
    : ProgramWindow(shell::Program::Animclip, context, kClientSize)
{
    GettingStartedPanel()->setGeometry(kVideoArea);

    // The status text is kept up to date but not shown in this window.
    LabelStatus_ = new QLabel(QStringLiteral("Status: Awaiting Video"), ClientArea());
    LabelStatus_->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus_->setGeometry(296, 389, 97, 21);
    LabelStatus_->setAlignment(Qt::AlignCenter);
    LabelStatus_->hide();

    FormCreate();
}

} // namespace animclip
