#include "reclip/TForm1.h"

#include <QFrame>
#include <QLabel>

namespace reclip {
namespace {

constexpr QSize kClientSize(639, 429);
constexpr QRect kVideoArea(8, 48, 421, 295);

} // namespace

TForm1::TForm1(const shell::ProgramContext& context)
    : ProgramWindow(shell::Program::Reclip, context, kClientSize)
{
    GettingStartedPanel()->setGeometry(kVideoArea);

    LabelStatus_ = new QLabel(QStringLiteral("Status: Awaiting File"), ClientArea());
    LabelStatus_->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus_->setGeometry(296, 389, 97, 21);
    LabelStatus_->setAlignment(Qt::AlignCenter);
    LabelStatus_->setFrameShape(QFrame::Box);

    FormCreate();
}

} // namespace reclip
