// reclip as its entry runs it (the application, the main window, the event
// loop until the close sequence, the end on SIGTERM), on a program folder
// given by the test, with every modal window shown for real and answered
// with OK as soon as it runs its loop. Tells the test on stdout what it
// does; the test drives it from outside (signals) and reads the lines.
//
//   reclip_driven <program folder> start <clip>   opens the clip and starts
//   reclip_driven <program folder> job <clip>     the same, with a job long
//                                                 enough to be stopped; says
//                                                 "converting" at its first
//                                                 progress
#include "media/ffplayer/TFFEncoder.h"
#include "reclip/TForm1.h"
#include "shell/Dialogs.h"
#include "shell/ProgramStart.h"
#include "shell/testing/RecordingDesktop.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QTimer>

#include <cstdio>

namespace {

void Say(const QString& line)
{
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

// Runs every modal window's own loop, and ends it with OK from inside it.
class AnsweringDialogs final : public shell::Dialogs {
public:
    int ExecModal(QDialog& dialog) override
    {
        const auto labels = dialog.findChildren<QLabel*>(QStringLiteral("lblErrorText"));
        Say(QStringLiteral("modal ") + dialog.objectName() + u' ' + (labels.isEmpty() ? QString() : labels[0]->text()));
        QTimer::singleShot(0, &dialog, [&dialog] { dialog.accept(); });
        return dialog.exec();
    }
    void ShowMessage(QWidget* parent, const QString& title, const QString& text, shell::MessageKind) override
    {
        Say(QStringLiteral("message ") + text);
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
        QTimer::singleShot(0, &box, [&box] { box.accept(); });
        box.exec();
    }
    bool Execute(shell::FileDialog&, QWidget*) override { return false; }
};

// Calls `then` once `ready` holds, looking at every turn of the loop.
void When(QObject* context, std::function<bool()> ready, std::function<void()> then)
{
    auto* timer = new QTimer(context);
    QObject::connect(timer, &QTimer::timeout, context, [timer, ready = std::move(ready), then = std::move(then)] {
        if (ready()) {
            timer->deleteLater();
            timer->stop();
            then();
        }
    });
    timer->start(10);
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    shell::PrepareApplication(app);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() != 4) {
        Say(QStringLiteral("usage: reclip_driven <program folder> start|job <clip>"));
        return 2;
    }
    AnsweringDialogs dialogs;
    shell::testing::RecordingDesktop desktop;
    shell::ProgramContext context;
    context.programFolder = arguments[1];
    context.dialogs = &dialogs;
    context.desktop = &desktop;
    const bool longJob = arguments[2] == QStringLiteral("job");
    const QString clip = arguments[3];

    const int code = shell::RunMainWindow<reclip::TForm1>(context, [&](reclip::TForm1& form1) {
        form1.OpenVideoFile(clip);
        When(&form1, [&form1] { return form1.FDuration() > 0; },
             [&form1, longJob] {
                 if (longJob) {
                     const int mkv = form1.cmbProfile()->findText(QStringLiteral("MKV (Matroska)"));
                     form1.cmbProfile()->setCurrentIndex(mkv);
                     form1.cmbProfileClick();
                     form1.cmbResolution()->setEditText(QStringLiteral("1920*1080"));
                     QObject::connect(&form1.FFVCL(), &media::TFFEncoder::OnProgress, &form1,
                                      [] { Say(QStringLiteral("converting")); }, Qt::SingleShotConnection);
                 }
                 Say(QStringLiteral("starting"));
                 form1.StartConvertButtonClick();
             });
    });
    Say(QStringLiteral("event loop ended ") + QString::number(code));
    return code;
}
