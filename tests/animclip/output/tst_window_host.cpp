// The output pieces driven through a real program window: the processing
// window and its gauge, the events log, the error dialog whose confirmation
// closes the window in the middle of an assembly, the save dialog, message
// boxes and the desktop. Dialogs are answered and the desktop recorded by
// the shell's test doubles.
#include "OutputTestSupport.h"

#include "animclip/output/GifAssembly.h"
#include "animclip/output/PreviewResult.h"
#include "animclip/output/ProgramWindowOutputHost.h"
#include "animclip/output/SaveAvatarAs.h"
#include "animclip/output/SizeLimit.h"
#include "shell/ProgramContext.h"
#include "shell/ProgramWindow.h"
#include "shell/TAboutForm.h"
#include "shell/TErrorForm.h"
#include "shell/TLogForm.h"
#include "shell/TProcForm.h"
#include "shell/testing/RecordingDesktop.h"
#include "shell/testing/ScriptedDialogs.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QSettings>
#include <QTest>
#include <QUrl>

#include <memory>

using shell::testing::ScriptedDialogs;

namespace {

// A main window with the state the output pieces work on; its close frees
// the recorded frames and the GIF as animclip's window does.
class HostWindow : public shell::ProgramWindow {
public:
    // Attaching the processing, about, error and log forms gives the output host its gauge, error
    // dialog and events log; the tests reach the gauge through ProcForm() and the log through
    // Log().
    explicit HostWindow(const shell::ProgramContext& context)
        : ProgramWindow(shell::Program::Animclip, context, QSize(320, 200))
    {
        AttachForms(new shell::TProcForm(this), new shell::TAboutForm(QString(), this),
                    new shell::TErrorForm(Style().errorFormClientHeight, this), new shell::TLogForm(this));
    }

    // Held by a unique_ptr so that ProgramClose can reset it; the error test checks that it is
    // null after a close, and GifAssembly::Run takes the pointer itself, not the document.
    std::unique_ptr<gif::TGIFDocument> FImage = std::make_unique<gif::TGIFDocument>();
    // The frames an assembly reads; each test that runs an assembly expects this list to be empty
    // afterwards.
    animclip::RecordedFrames RecordedBitmaps;
    // Counts calls of the stop callback the harness gives the host; the save test expects exactly
    // one.
    int timer1Stops = 0;

protected:
    // Frees both pieces of output state, so a close in the middle of an assembly leaves no frames
    // and a null FImage, as confirmedErrorReportClosesTheWindowAndEndsTheAssembly checks.
    void ProgramClose() override
    {
        RecordedBitmaps.clear();
        FImage.reset();
    }
};

// A user profile of its own: application data and settings in a temporary
// folder, and the window with its dialogs and desktop doubles.
struct Harness {
    // Root for the data, config and bin folders below, so each Harness writes only inside its own
    // temporary folder.
    TemporaryFolder home;
    ScriptedDialogs dialogs;
    shell::testing::RecordingDesktop desktop;
    std::unique_ptr<HostWindow> window;
    std::unique_ptr<animclip::ProgramWindowOutputHost> host;

    // The environment and the settings path are set before the window and host are built, so
    // whatever they write under the user's data and config folders lands inside home, where
    // ResultFolder looks.
    Harness()
    {
        qputenv("XDG_DATA_HOME", home.Path(QStringLiteral("data")).toUtf8());
        qputenv("XDG_CONFIG_HOME", home.Path(QStringLiteral("config")).toUtf8());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, home.Path(QStringLiteral("config")));
        shell::ProgramContext context;
        context.programFolder = home.Path(QStringLiteral("bin"));
        // The window's dialogs take their answers from the queued script and its URL opens are
        // only recorded, so no real dialog or browser appears.
        context.dialogs = &dialogs;
        context.desktop = &desktop;
        window = std::make_unique<HostWindow>(context);
        // The callback only counts, which lets a test see how many times the host asked to stop.
        host = std::make_unique<animclip::ProgramWindowOutputHost>(*window, [this] { ++window->timer1Stops; });
        // The window must be shown for the tests to check whether the processing form and the
        // window are visible.
        window->show();
    }
    // The window goes first, while the variables still point into home, so the settings written at
    // close stay in the temporary folder.
    ~Harness()
    {
        window.reset();
        qunsetenv("XDG_DATA_HOME");
        qunsetenv("XDG_CONFIG_HOME");
    }
    // The folder an assembly is expected to return and to write out.gif and out.html into.
    QString ResultFolder() const { return home.Path(QStringLiteral("data/Tavrelin/Vantorel")); }
    shell::TProcForm& ProcForm() const { return *window->ProcForm(); }
};

// Three different colours give three distinguishable frames.
const QColor kRed(255, 0, 0);
const QColor kYellow(255, 255, 0);
const QColor kMagenta(255, 0, 255);

} // namespace

class TestWindowHost : public QObject {
    Q_OBJECT
private slots:
    void assemblyShowsProgressAndOpensThePreview();
    void confirmedErrorReportClosesTheWindowAndEndsTheAssembly();
    void saveAsRunsTheSaveDialogAndConfirms();
    void previewWithoutAGifWarnsInAMessageBox();
    void fittingPassesShowInTheProcessingWindow();
};

// Three frames are assembled; the test follows the gauge and the processing window's visibility,
// then checks the log, the opened preview, the decoded GIF and the consumed frames.
void TestWindowHost::assemblyShowsProgressAndOpensThePreview()
{
    Harness harness;
    const animclip::RecordingGeometry geometry = ExampleGeometry();
    for (const QColor& inside : {kRed, kYellow, kMagenta}) {
        harness.window->RecordedBitmaps.push_back(RecordedFrame(geometry, inside));
    }
    QProgressBar* gauge = harness.ProcForm().Gauge();
    gauge->setValue(55); // what an earlier assembly left
    QStringList progress;
    // Each gauge value is tagged " hidden" when the processing window is not showing, so an
    // untagged list proves that the window stayed up for every step.
    connect(gauge, &QProgressBar::valueChanged, [&](int value) {
        progress << QStringLiteral("%1%2").arg(value).arg(harness.ProcForm().isVisible() ? "" : " hidden");
    });

    const QString folder = animclip::GifAssembly(*harness.host, geometry, animclip::OutputOptions())
                               .Run(harness.window->FImage, harness.window->RecordedBitmaps);

    QCOMPARE(folder, harness.ResultFolder());
    // The gauge is reset from 55 to 0, set to 10 before frames are added, then moves with the
    // share of frames added: 1/3 gives 33, 2/3 gives 67 and 3/3 gives 100.
    QCOMPARE(progress, (QStringList{"0", "10", "33", "67", "100"}));
    QVERIFY(!harness.ProcForm().isVisible());
    const QStringList& log = harness.window->Log().Lines();
    QVERIFY(log.contains(QStringLiteral("Stop recording. Convert bitmaps to GIF")));
    QCOMPARE(log.last(), QStringLiteral("Stop conversting. GIF complete."));
    // A completed assembly opens exactly one URL: the out.html page in the returned folder.
    QCOMPARE(harness.desktop.openedUrls.size(), std::size_t(1));
    QCOMPARE(harness.desktop.openedUrls.front(), QUrl::fromLocalFile(folder + QStringLiteral("/out.html")));
    const DecodedGif decoded = DecodeGif(folder + QStringLiteral("/out.gif"));
    QVERIFY2(decoded.ok, qPrintable(decoded.error));
    QCOMPARE(decoded.frames.size(), std::size_t(3));
    // The frames were moved into the GIF: the list is empty and the document holds three images.
    QVERIFY(harness.window->RecordedBitmaps.empty());
    QCOMPARE(harness.window->FImage->Images().Count(), 3);
}

void TestWindowHost::confirmedErrorReportClosesTheWindowAndEndsTheAssembly()
{
    Harness harness;
    // No frame of a 70000 pixels wide GIF can be added: the first failure
    // is reported and the user confirms the error dialog.
    const animclip::RecordingGeometry geometry =
        animclip::RecordingGeometry::Freeze(QRect(64, 48, 320, 240), QSize(70000, 1), QSize(640, 480));
    for (const QColor& inside : {kRed, kYellow, kMagenta}) {
        harness.window->RecordedBitmaps.push_back(RecordedFrame(geometry, inside));
    }
    // The queued OK confirms the error dialog, and that confirmation closes the window while Run
    // is still in progress.
    harness.dialogs.QueueAnswer(ScriptedDialogs::ClickButton(QStringLiteral("OK")));
    QProgressBar* gauge = harness.ProcForm().Gauge();
    QList<int> progress;
    connect(gauge, &QProgressBar::valueChanged, [&](int value) { progress << value; });

    const QString folder = animclip::GifAssembly(*harness.host, geometry, animclip::OutputOptions())
                               .Run(harness.window->FImage, harness.window->RecordedBitmaps);

    // When the window closes during the assembly, Run returns an empty folder instead of a path.
    QVERIFY(folder.isEmpty());
    QVERIFY(harness.window->Closing());
    QVERIFY(!harness.window->isVisible());
    QVERIFY(harness.window->RecordedBitmaps.empty());
    // ProgramClose ran inside Run and reset the document.
    QVERIFY(!harness.window->FImage);
    QCOMPARE(progress, QList<int>{10}); // nothing after the report
    // Only one modal dialog was shown, so the two frames after the first failure produced no
    // further reports.
    QCOMPARE(harness.dialogs.Modals().size(), std::size_t(1));
    const QStringList errors = harness.window->Log().Lines().filter(QStringLiteral("!!! ERROR"));
    QCOMPARE(errors.size(), 1);
    QVERIFY(errors.front().endsWith(
        QStringLiteral("-> !!! ERROR: GifAnimateAddImage function failed CODELINEMARK: CLM_GifAnimateAddImage")));
    // The assembly did not complete: there is no completion line and no preview was opened.
    QVERIFY(!harness.window->Log().Lines().contains(QStringLiteral("Stop conversting. GIF complete.")));
    QVERIFY(harness.desktop.openedUrls.empty());
}

void TestWindowHost::saveAsRunsTheSaveDialogAndConfirms()
{
    Harness harness;
    gif::Bitmap picture(8, 8, 24);
    harness.window->FImage->Add(picture);
    // An earlier file name is set here so the test can show that the dialog opens with an empty
    // name (checked below) and is left holding the new choice.
    harness.window->dlgSave().FileName = QStringLiteral("an earlier choice");
    const QString chosen = harness.home.Path(QStringLiteral("clip"));
    // The chosen path has no extension; the message and the decoded file below show ".gif"
    // appended to it.
    harness.dialogs.QueueFile(chosen);

    animclip::SaveAvatarAs(*harness.host, harness.window->FImage.get());

    // SaveAvatarAs called the host's stop callback exactly once.
    QCOMPARE(harness.window->timer1Stops, 1);
    QCOMPARE(harness.dialogs.FileDialogsRun().size(), std::size_t(1));
    const shell::FileDialog& run = harness.dialogs.FileDialogsRun().front();
    QCOMPARE(run.mode, shell::FileDialog::Mode::Save);
    QCOMPARE(run.Title, QStringLiteral("Save Avatar"));
    QCOMPARE(run.Filter, QStringLiteral("GIF files|*.gif"));
    QVERIFY(run.FileName.isEmpty());
    // The dialog's choice stays for the settings written at close.
    QCOMPARE(harness.window->dlgSave().FileName, chosen);

    // Success is reported in a single information box naming the full saved path.
    QCOMPARE(harness.dialogs.Messages().size(), std::size_t(1));
    const ScriptedDialogs::MessageRecord& message = harness.dialogs.Messages().front();
    QCOMPARE(message.text, QStringLiteral("GIF was successfully saved to ") + chosen + QStringLiteral(".gif"));
    QCOMPARE(message.kind, shell::MessageKind::Information);
    QVERIFY(DecodeGif(chosen + QStringLiteral(".gif")).ok);
    QVERIFY(harness.window->Log().Lines().last().endsWith(QStringLiteral(" ---> GIF is successfuly saved to ") +
                                                         chosen + QStringLiteral(".gif")));
}

void TestWindowHost::previewWithoutAGifWarnsInAMessageBox()
{
    Harness harness;
    // The processing window is shown first so the test can see the warning path hide it again.
    harness.host->ShowProcessingWindow();
    QVERIFY(harness.ProcForm().isVisible());

    // A fresh document with no images makes PreviewResult return an empty string after the
    // warning.
    QVERIFY(animclip::PreviewResult(*harness.host, harness.window->FImage.get()).isEmpty());

    QCOMPARE(harness.dialogs.Messages().size(), std::size_t(1));
    QCOMPARE(harness.dialogs.Messages().front().text,
             QStringLiteral("There is no GIF yet. Please convert before to preview!"));
    QCOMPARE(harness.dialogs.Messages().front().kind, shell::MessageKind::Warning);
    // Even on this early exit the processing window is hidden and nothing is opened.
    QVERIFY(!harness.ProcForm().isVisible());
    QVERIFY(harness.desktop.openedUrls.empty());
}

void TestWindowHost::fittingPassesShowInTheProcessingWindow()
{
    Harness harness;
    const animclip::RecordingGeometry geometry = ExampleGeometry();
    const auto* label = harness.ProcForm().findChild<QLabel*>(QStringLiteral("ProcLabel"));
    QVERIFY(label);
    const QString ownWords = label->text();
    QStringList shown; // the label as each pass starts adding frames
    connect(harness.ProcForm().Gauge(), &QProgressBar::valueChanged, [&](int value) {
        // A gauge value of 10 marks the point where a pass starts adding frames (see the progress
        // list in the first test), so the label is captured once per pass.
        if (value == 10) {
            shown << label->text();
        }
    });
    // Six scene frames are pushed on every call because Run consumes them; a limit of 0 runs a
    // single pass with the window's own label, and the size of the resulting out.gif is returned.
    const auto assemble = [&](long long limit_bytes) {
        shown.clear();
        for (int i = 0; i < 6; ++i) {
            harness.window->RecordedBitmaps.push_back(SceneFrame(geometry, i));
        }
        animclip::GifAssembly assembly(*harness.host, geometry, animclip::OutputOptions());
        assembly.SetSizeLimit(limit_bytes);
        assembly.Run(harness.window->FImage, harness.window->RecordedBitmaps);
        return QFileInfo(harness.ResultFolder() + QStringLiteral("/out.gif")).size();
    };

    const qint64 full_bytes = assemble(0);
    QCOMPARE(shown, QStringList{ownWords});

    // Sixty percent of the unlimited size, for example 600000 bytes for a 1000000 byte GIF, so the
    // result must shrink and more than one pass is needed.
    const qint64 limit = full_bytes * 6 / 10;
    QVERIFY(assemble(limit) <= limit);
    QVERIFY2(shown.size() >= 2, qPrintable(shown.join(u'\n')));
    const QString under = QStringLiteral("Fitting the GIF under %1 MB, pass ").arg(animclip::MegabytesText(limit));
    // The first pass's label names 100 x 100 after the shared "Fitting the GIF under ... MB"
    // prefix.
    QCOMPARE(shown.front(), under + QStringLiteral("1: 100 x 100..."));
    // The passes are numbered 1, 2, 3 and so on, with no gaps, in the order they were shown.
    for (int pass = 1; pass <= shown.size(); ++pass) {
        QVERIFY2(shown[pass - 1].startsWith(under + QString::number(pass) + u':'), qPrintable(shown[pass - 1]));
    }
    const QStringList passLines = harness.window->Log().Lines().filter(QStringLiteral(" ---> Size limit pass "));
    // The log gets one size limit line for each pass shown in the label.
    QCOMPARE(passLines.size(), shown.size());

    // The next assembly without a limit shows the window's own words again.
    assemble(0);
    QCOMPARE(shown, QStringList{ownWords});
}

QTEST_MAIN(TestWindowHost)
#include "tst_window_host.moc"
