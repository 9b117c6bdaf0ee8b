// The GIF size limit in animclip's main window: the menu command and its
// dialog, the limit kept across a restart, and a recording over the limit
// whose GIF is fitted under it (read back by giflib).
#include "AnimclipWindowFixture.h"
#include "OutputTestSupport.h"

#include "animclip/TSizeLimitForm.h"
#include "animclip/output/PreviewResult.h"
#include "shell/CaptionBar.h"
#include "gifencoder/TGIFDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cmath>

using animclip::TSizeLimitForm;
using animtest::WindowUnderTest;
using shell::testing::ScriptedDialogs;

namespace {

// Answers the size limit dialog: `megabytes`, or "No limit" when it is
// empty; `shown` gets what the dialog showed when it came up.
ScriptedDialogs::Answer SetLimit(std::optional<double> megabytes, QString* shown = nullptr)
{
    return ScriptedDialogs::Inspect(
        [megabytes, shown](QDialog& dialog) {
            auto& form = dynamic_cast<TSizeLimitForm&>(dialog);
            if (shown) {
                *shown = form.chkNoLimit()->isChecked() ? QStringLiteral("none")
                                                        : QString::number(form.edSizeLimit()->value(), 'f', 2);
            }
            if (megabytes) {
                form.chkNoLimit()->setChecked(false);
                form.edSizeLimit()->setValue(*megabytes);
            } else {
                form.chkNoLimit()->setChecked(true);
            }
        },
        ScriptedDialogs::ClickButton(QStringLiteral("OK")));
}

bool WaitForTheAssembly(const WindowUnderTest& window, int timeout_ms = 30000)
{
    return QTest::qWaitFor(
        [&] { return !window->StopConvertButton()->isVisible() && !window->Timer1()->isActive(); }, timeout_ms);
}

QString OutGif(WindowUnderTest& window)
{
    return window.harness().home.Path(QStringLiteral(".local/share/Tavrelin/Vantorel/out.gif"));
}

} // namespace

class WindowSizeLimitTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void limitIsSetInItsDialogAndSurvivesARestart();
    void recordingOverTheLimitIsFittedUnderIt();

private:
    QTemporaryDir folder_;
    QString clip_; // 320 x 240, 25 fps, 3 s
};

void WindowSizeLimitTest::initTestCase()
{
    // A busy picture with grain, so that the GIF's image data, not its
    // colour tables, makes up most of the file.
    QVERIFY(folder_.isValid());
    clip_ = folder_.filePath(QStringLiteral("grain.mp4"));
    const QString error = testsupport::RunFfmpeg(
        {"-v", "error", "-y", "-f", "lavfi", "-i", "testsrc2=size=320x240:rate=25:duration=3", "-vf",
         "noise=alls=40:allf=t", "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p", clip_});
    QVERIFY2(error.isEmpty(), qPrintable(error));
}

void WindowSizeLimitTest::limitIsSetInItsDialogAndSurvivesARestart()
{
    WindowUnderTest window;
    QCOMPARE(window->GifSizeLimit(), 0);
    window.NewLines();

    // Cancel changes nothing.
    window.dialogs().QueueAnswer(ScriptedDialogs::ClickButton(QStringLiteral("Cancel")));
    window.Trigger("GifSizeLimit1");
    QCOMPARE(window->GifSizeLimit(), 0);
    QCOMPARE(window.NewLines(), QStringList{" ---> GIF Size Limit is clicked."});
    QCOMPARE(window.dialogs().Modals().back().title, QStringLiteral("GIF Size Limit"));

    QString shown;
    window.dialogs().QueueAnswer(SetLimit(0.75, &shown));
    window.Trigger("GifSizeLimit1");
    QCOMPARE(shown, QStringLiteral("none"));
    QCOMPARE(window->GifSizeLimit(), 750000);
    QCOMPARE(window.NewLines(),
             (QStringList{" ---> GIF Size Limit is clicked.", " ---> GIF size limit is set to 0.75 MB."}));

    window.Restart();
    QCOMPARE(window->GifSizeLimit(), 750000);
    QCOMPARE(StoredValue(QStringLiteral("GifSizeLimit")).toInt(), 750000);
    window.dialogs().QueueAnswer(SetLimit(std::nullopt, &shown));
    window.Trigger("GifSizeLimit1");
    QCOMPARE(shown, QStringLiteral("0.75"));
    QCOMPARE(window->GifSizeLimit(), 0);
    QCOMPARE(window.NewLines(), (QStringList{" ---> GIF Size Limit is clicked.", " ---> GIF size limit is removed."}));

    // No limit leaves no value behind.
    window.Restart();
    QCOMPARE(window->GifSizeLimit(), 0);
    QVERIFY(!StoredValue(QStringLiteral("GifSizeLimit")).isValid());
}

void WindowSizeLimitTest::recordingOverTheLimitIsFittedUnderIt()
{
    WindowUnderTest window;
    window.Open(clip_);
    window->SetClipStart(0);
    window->SetClipEnd(2000);
    window->spSkinComboBox2()->setCurrentText(QStringLiteral("160*120"));
    window->bsSkinSpinEdit1()->setValue(10);

    // Without a limit: the full-size GIF. The caption shows the estimate
    // while the recording runs, and only the window's name after it.
    auto* caption = window->Caption()->findChild<QLabel*>(QStringLiteral("CaptionLabel"));
    QVERIFY(caption);
    window.Click("StartConvertButton");
    QTRY_VERIFY_WITH_TIMEOUT(window->EstimateText().startsWith(QStringLiteral("GIF \u2248 ")), 10000);
    QVERIFY(window->EstimateText().endsWith(QStringLiteral(" MB")));
    QVERIFY2(caption->text().endsWith(window->EstimateText()), qPrintable(caption->text()));
    QVERIFY(WaitForTheAssembly(window));
    QVERIFY(window->EstimateText().isEmpty());
    QCOMPARE(caption->text(), window->windowTitle());
    QVERIFY(!window->Estimator());
    const DecodedGif full = DecodeGif(OutGif(window));
    QVERIFY2(full.ok, qPrintable(full.error));
    QCOMPARE(full.width, 160);
    const qint64 fullBytes = ReadFile(OutGif(window)).size();

    const double limit_MB = std::floor(fullBytes * 0.5 / 10000.0) / 100.0;
    const auto limit = static_cast<qint64>(std::llround(limit_MB * 1000000));
    window.dialogs().QueueAnswer(SetLimit(limit_MB));
    window.Trigger("GifSizeLimit1");
    QCOMPARE(window->GifSizeLimit(), limit);
    window.NewLines();

    window.Click("StartConvertButton");
    QVERIFY(WaitForTheAssembly(window));

    const QByteArray bytes = ReadFile(OutGif(window));
    QVERIFY2(bytes.size() <= limit, qPrintable(QStringLiteral("%1 > %2").arg(bytes.size()).arg(limit)));
    const DecodedGif fitted = DecodeGif(OutGif(window));
    QVERIFY2(fitted.ok, qPrintable(fitted.error));
    QVERIFY(fitted.width < 160);
    QVERIFY(std::abs(fitted.height - fitted.width * 0.75) <= 0.5);
    QVERIFY(!fitted.frames.empty());
    for (const DecodedFrame& frame : fitted.frames) {
        QCOMPARE(frame.delay, 10);
    }
    QCOMPARE(window->FImage()->Width(), fitted.width);
    // The page shows the GIF at the size it has: it names no size of its own.
    QCOMPARE(ReadFile(window.harness().home.Path(QStringLiteral(".local/share/Tavrelin/Vantorel/out.html"))),
             animclip::PreviewPageBytes());
    QVERIFY(window.dialogs().Messages().empty());
    const QStringList lines = window.NewLines();
    QVERIFY2(lines.filter(QStringLiteral(" ---> Size limit pass ")).size() >= 1, qPrintable(lines.join(u'\n')));
    QVERIFY2(lines.filter(QStringLiteral(" ---> Size limit pass ")).size() <= 3, qPrintable(lines.join(u'\n')));
    const QString kept = QStringLiteral(" ---> The GIF of %1 x %2 is kept: %3 bytes, within the size limit of %4 bytes.");
    QVERIFY(lines.contains(kept.arg(fitted.width).arg(fitted.height).arg(bytes.size()).arg(limit)));
}

QTEST_MAIN(WindowSizeLimitTest)
#include "tst_window_size_limit.moc"
