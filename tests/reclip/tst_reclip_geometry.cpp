// Jobs on the videos phones and old cameras make: a clip turned by its
// display matrix and one with wide stored pixels convert with the crop the
// user drew over the picture the player shows, upright and with square
// pixels; and sizes nobody can encode are refused at Start through the
// failure report of the output, naming the limit.
#include "FfprobeStreams.h"
#include "ReclipWindowFixture.h"

#include "cropeditor/CropField.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QTest>

using reciptest::ClipShelf;
using reciptest::ReclipWindow;
using reciptest::ChooseProfile;
using reciptest::CropLeft;
using reclip::TForm1;

namespace {

constexpr int kJobTimeout_ms = 180000;

bool WaitForJobEnd(const TForm1& window)
{
    return QTest::qWaitFor(
        [&window] { return window.LabelStatus()->text() == QStringLiteral("Status: Conversion done"); },
        kJobTimeout_ms);
}

// Mean difference of the grey levels of two pictures of one size.
double MeanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            sum += qAbs(qGray(a.pixel(x, y)) - qGray(b.pixel(x, y)));
    return sum / (double(a.width()) * a.height());
}

// The sample aspect ratio of the first video stream, and its display matrix
// if it has one, as ffprobe tells them.
QString VideoStreamFacts(const QString& path)
{
    QProcess ffprobe;
    ffprobe.start("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries",
                              "stream=sample_aspect_ratio:stream_side_data=side_data_type", "-of",
                              "default=noprint_wrappers=1", path});
    if (!ffprobe.waitForFinished(120000))
        return "ffprobe did not end";
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).trimmed();
}

QByteArray Inverted(QByteArray bytes)
{
    for (char& byte : bytes)
        byte = char(~byte);
    return bytes;
}

} // namespace

class ReclipGeometryTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void convertsWhatThePlayerShows_data();
    void convertsWhatThePlayerShows();
    void sizesNobodyCanEncode_data();
    void sizesNobodyCanEncode();

private:
    // Colour bars that stay the same in every frame, stored as `storage`
    // says ("-vf" filters) and then given a display matrix turning them
    // `rotation_deg` counter-clockwise.
    QString StillClip(const QString& name, const QString& storage, int rotation_deg);
    ClipShelf shelf_;
};

QString ReclipGeometryTest::StillClip(const QString& name, const QString& storage, int rotation_deg)
{
    const QString path = shelf_.Path(name);
    if (QFile::exists(path))
        return path;
    const QString stored = shelf_.Path("stored-" + name);
    QString error = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                            "smptehdbars=s=320x240:r=25:d=2", "-vf", storage, "-c:v", "libx264",
                                            "-preset", "ultrafast", "-pix_fmt", "yuv420p", stored});
    if (error.isEmpty())
        error = testsupport::RunFfmpeg({"-hide_banner", "-loglevel", "error", "-y", "-i", stored, "-c", "copy",
                                        "-metadata:s:v:0", QString("rotate=%1").arg(rotation_deg), path});
    if (!error.isEmpty())
        qWarning("%s", qPrintable(error));
    return path;
}

void ReclipGeometryTest::initTestCase()
{
    testsupport::ClipOptions options;
    options.width = 640;
    options.height = 480;
    options.seconds = 2.0;
    QString error;
    QVERIFY2(!shelf_.Clip("vga2.mp4", options, error).isEmpty(), qPrintable(error));
}

void ReclipGeometryTest::convertsWhatThePlayerShows_data()
{
    QTest::addColumn<QString>("storage");
    QTest::addColumn<int>("rotation_deg");
    QTest::addColumn<QSize>("shown");

    QTest::newRow("turned a quarter") << "null" << 90 << QSize(240, 320);
    QTest::newRow("turned three quarters") << "null" << 270 << QSize(240, 320);
    // Pixels stored 4:3 wide: 320 of them show as 427.
    QTest::newRow("wide pixels") << "setsar=4/3" << 0 << QSize(427, 240);
}

// The crop fields measure the picture the player shows; the result is that
// picture cropped, upright, with square pixels, as the player showed it.
void ReclipGeometryTest::convertsWhatThePlayerShows()
{
    QFETCH(QString, storage);
    QFETCH(int, rotation_deg);
    QFETCH(QSize, shown);
    const QString clip = StillClip(QString("still%1%2.mp4").arg(rotation_deg).arg(storage == "null" ? "" : "wide"),
                                   storage, rotation_deg);
    ReclipWindow window;
    QVERIFY(window.OpenAndWait(clip));
    QCOMPARE(QSize(window->Geometry().VideoWidth, window->Geometry().VideoHeight), shown);
    const QImage player = window->FFPlayer().CurrentFrame();
    QCOMPARE(player.size(), shown);

    // A crop of 10 columns on the left, and an output of the cropped shape
    // (even sides), so the result holds the cropped picture pixel for pixel.
    constexpr int kLeft = 10;
    const QSize cropped(shown.width() - kLeft - shown.width() % 2, shown.height());
    CropLeft(*window, kLeft);
    window->CropEdits().edWidth->setValue(cropped.width());
    ChooseProfile(*window, "MP4 (H.264 + AAC)");
    window->cmbResolution()->setEditText(QString("%1*%2").arg(cropped.width()).arg(cropped.height()));
    window.Click("StartConvertButton");
    QVERIFY(WaitForJobEnd(*window));
    QVERIFY2(!window->Log().Lines().join('\n').contains("ERROR"), qPrintable(window->Log().Lines().join('\n')));

    const QString result = window->ResultFolder() + "/out.mp4";
    const reciptest::ProbedFile probed = reciptest::ProbeFile(result);
    QVERIFY2(probed.error.isEmpty(), qPrintable(probed.error));
    QCOMPARE(QSize(probed.width, probed.height), cropped);
    QCOMPARE(VideoStreamFacts(result), QString("sample_aspect_ratio=1:1"));

    const QString first = shelf_.Path("first.png");
    QCOMPARE(testsupport::RunFfmpeg({"-v", "error", "-y", "-i", result, "-frames:v", "1", first}), QString());
    const QImage converted(first);
    QCOMPARE(converted.size(), cropped);
    const QImage expected = player.copy(kLeft, 0, cropped.width(), cropped.height());
    const double difference = MeanDifference(converted, expected);
    QVERIFY2(difference < 8.0, qPrintable(QString("mean difference %1").arg(difference)));
}

void ReclipGeometryTest::sizesNobodyCanEncode_data()
{
    QTest::addColumn<QString>("resolution");
    QTest::addColumn<QString>("profileFrom"); // a text of every profile in Formats.dat …
    QTest::addColumn<QString>("profileTo");   // … replaced by this one; empty: the delivered file
    QTest::addColumn<QString>("reason");

    QTest::newRow("typed 16000*16000") << "16000*16000" << "" << "" << "is larger than 8192x8192";
    QTest::newRow("frame rate 100000")
        << "320*240" << "frame_rates=\"" << "frame_rates=\"100000000$Too many," << "above 1000 frames per second";
    QTest::newRow("extra options naming a file")
        << "320*240" << "extra_param=\"\"" << "extra_param=\"x264-params=dump-yuv=reclip-dump.yuv\""
        << "\"dump-yuv\", which names a file";
}

// Start refuses before anything is allocated or written: the report of the
// output names the cause, and no job runs.
void ReclipGeometryTest::sizesNobodyCanEncode()
{
    QFETCH(QString, resolution);
    QFETCH(QString, profileFrom);
    QFETCH(QString, profileTo);
    QFETCH(QString, reason);
    // Profiles of our own in Formats.dat: every byte inverted.
    const auto prepare = [&](TemporaryHome& home) {
        if (profileTo.isEmpty())
            return;
        QFile file(home.ProgramFolder() + "/vantorel-flv-profiles/Formats.dat");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QByteArray text = Inverted(file.readAll());
        file.close();
        text.replace(profileFrom.toUtf8(), profileTo.toUtf8());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(Inverted(text));
    };
    ReclipWindow window(ReclipWindow::LibAv::Installed, prepare);
    QVERIFY(window.OpenAndWait(shelf_.Path("vga2.mp4")));
    ChooseProfile(*window, "MP4 (H.264 + AAC)");
    window->cmbResolution()->setEditText(resolution);
    window->cmbFrameRate()->setCurrentIndex(0);
    window.NewLines();
    window.Click("StartConvertButton");
    const QStringList lines = window.NewLines();
    const QString report = lines.filter("-> !!! ERROR: Cannot set output file: ").value(0);
    QVERIFY2(report.contains(reason), qPrintable(lines.join('\n')));
    QVERIFY(report.endsWith(" CODELINEMARK: CLM_SetOutputFile"));
    QVERIFY(window->StopConvertButton()->isHidden());
    QVERIFY(!window->FFVCL().Working());
    QVERIFY(!QFile::exists("reclip-dump.yuv"));
}

QTEST_MAIN(ReclipGeometryTest)
#include "tst_reclip_geometry.moc"
