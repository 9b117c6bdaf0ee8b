// gif-from-frames as a user runs it: frames made by the ffmpeg command,
// the result read back by giflib; bad input gives status 2 and no file.
#include <QtTest>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "GifPeer.h"

namespace {

struct Run {
  int Status = -1;
  QString Errors;
};

Run RunTool(const QStringList& Arguments) {
  QProcess process;
  process.start(QStringLiteral(GIF_FROM_FRAMES_PATH), Arguments);
  process.waitForFinished(120000);
  return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
             QString::fromUtf8(process.readAllStandardError())};
}

std::vector<std::uint8_t> ReadAll(const QString& Path) {
  QFile file(Path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  const QByteArray data = file.readAll();
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

}  // namespace

class GifFromFramesTest : public QObject {
  Q_OBJECT

  QTemporaryDir FDir;
  QStringList FFrames;

  QString Path(const QString& Name) const { return FDir.filePath(Name); }

 private slots:
  void initTestCase() {
    QVERIFY(FDir.isValid());
    // Three frames of a test clip; the lime box gives an exact key colour.
    QProcess ffmpeg;
    ffmpeg.start("ffmpeg", {"-v", "error", "-y", "-f", "lavfi", "-i", "mandelbrot=size=64x48:rate=10", "-frames:v", "3",
                            Path("f%d.ppm")});
    QVERIFY(ffmpeg.waitForFinished(60000));
    QCOMPARE(ffmpeg.exitCode(), 0);
    FFrames = {Path("f1.ppm"), Path("f2.ppm"), Path("f3.ppm")};
    // A lime bar over the top six rows, exact in RGB as the GIF program draws it.
    for (const QString& frame : FFrames) {
      QFile file(frame);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QByteArray data = file.readAll();
      const QByteArray header = "P6\n64 48\n255\n";
      QVERIFY(data.startsWith(header));
      for (int i = 0; i < 64 * 6; ++i) {
        data[header.size() + 3 * i] = 0;
        data[header.size() + 3 * i + 1] = char(255);
        data[header.size() + 3 * i + 2] = 0;
      }
      QVERIFY(file.seek(0));
      QCOMPARE(file.write(data), data.size());
    }
  }

  void buildsTheDocumentLikeTheGifProgram_data() {
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("interlaced");
    QTest::newRow("defaults") << QStringList{} << false;
    QTest::newRow("stucki, RLE, interlaced") << QStringList{"--dither", "stucki", "--rle", "--interlace"} << true;
    QTest::newRow("grayscale, sierra") << QStringList{"--reduction", "grayscale", "--dither", "sierra"} << false;
  }
  void buildsTheDocumentLikeTheGifProgram() {
    QFETCH(QStringList, options);
    QFETCH(bool, interlaced);
    const QString out = Path("out.gif");
    const Run run = RunTool(QStringList{out} + FFrames + options + QStringList{"--delay", "6", "--loop", "2",
                                                                               "--transparent", "00FF00"});
    QCOMPARE(run.Status, 0);
    const giftest::PeerGif gif = giftest::DecodeWithGiflib(ReadAll(out));
    QVERIFY2(gif.Ok, gif.Error.c_str());
    QCOMPARE(gif.Frames.size(), std::size_t{3});
    QCOMPARE(gif.Width, 64);
    const bool grey = options.contains("grayscale");
    for (std::size_t i = 0; i < gif.Frames.size(); ++i) {
      const giftest::PeerFrame& frame = gif.Frames[i];
      QCOMPARE(frame.Interlace, interlaced);
      QCOMPARE(frame.ColorMap.size(), std::size_t{256});
      // Looping block on frame 0 only, then one control block per frame.
      const std::size_t control = i == 0 ? 2 : 0;
      QCOMPARE(frame.Extensions.size(), control + 1);
      if (i == 0) {
        QCOMPARE(frame.Extensions[0].Function, 0xFF);
        QCOMPARE(frame.Extensions[1].Bytes, (std::vector<std::uint8_t>{1, 2, 0}));
      }
      const auto& gce = frame.Extensions[control];
      QCOMPARE(gce.Function, 0xF9);
      QCOMPARE(int(gce.Bytes[1]), 6);
      // The key colour is transparent when some pixel uses an entry that is
      // exactly lime; the grey palette has no such entry.
      QCOMPARE(int(gce.Bytes[0] & 1), grey ? 0 : 1);
      if (!grey) {
        const int t = gce.Bytes[3];
        QCOMPARE(frame.ColorMap[std::size_t(t)], (gif::TGIFColor{0, 255, 0}));
        QCOMPARE(int(frame.Pixels[0]), t);
      }
    }
  }

  void badInputGivesStatusTwoAndNoFile_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("no frames") << QStringList{"OUT"};
    QTest::newRow("unknown dither") << QStringList{"OUT", "F1", "--dither", "fancy"};
    QTest::newRow("unknown reduction") << QStringList{"OUT", "F1", "--reduction", "floydsteinberg"};
    QTest::newRow("delay too large") << QStringList{"OUT", "F1", "--delay", "70000"};
    QTest::newRow("loop not a number") << QStringList{"OUT", "F1", "--loop", "ever"};
    QTest::newRow("bad colour") << QStringList{"OUT", "F1", "--transparent", "00FF0"};
    QTest::newRow("missing value") << QStringList{"OUT", "F1", "--delay"};
    QTest::newRow("unknown option") << QStringList{"OUT", "F1", "--fast"};
    QTest::newRow("missing frame") << QStringList{"OUT", "F1", "nothing.ppm"};
    QTest::newRow("not a picture") << QStringList{"OUT", "F1", "TEXT"};
  }
  void badInputGivesStatusTwoAndNoFile() {
    QFETCH(QStringList, arguments);
    const QString out = Path("bad.gif");
    QFile::remove(out);
    QFile text(Path("text.ppm"));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("P6\n4 4\n255\nshort");
    text.close();
    for (QString& a : arguments) {
      if (a == "OUT") a = out;
      if (a == "F1") a = FFrames[0];
      if (a == "TEXT") a = Path("text.ppm");
      if (a == "nothing.ppm") a = Path("nothing.ppm");
    }
    const Run run = RunTool(arguments);
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Errors.trimmed().count('\n'), 0);
    QVERIFY(run.Errors.startsWith("gif-from-frames: "));
    QVERIFY(!QFile::exists(out));
  }

  void encodingFailureLeavesNoFile() {
    // Unreduced frames of a test clip hold far more than 256 colours.
    const QString out = Path("overflow.gif");
    const Run run = RunTool({out, FFrames[0], "--reduction", "none"});
    QCOMPARE(run.Status, 1);
    QVERIFY(run.Errors.contains("Color table overflow"));
    QVERIFY(!QFile::exists(out));
  }
};

QTEST_GUILESS_MAIN(GifFromFramesTest)
#include "tst_gif_from_frames.moc"
