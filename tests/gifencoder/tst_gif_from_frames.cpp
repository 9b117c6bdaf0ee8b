// gif-from-frames as a user runs it: frames made by the ffmpeg command,
// the result read back by giflib; bad input gives status 2 and no file;
// hostile frames are refused without waiting on them, and a failed write
// leaves what was at the output path.
#include <QtTest>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <sstream>
#include <streambuf>

#include "GifPeer.h"
#include "gifencoder/tools/PpmReader.h"

namespace {

struct Run {
  int Status = -1;
  QString Errors;
};

// Runs the tool, through `Wrapper` (a program and its first arguments, the
// tool's path and arguments following) when one is given.
Run RunTool(const QStringList& Arguments, const QStringList& Wrapper = {}) {
  QProcess process;
  if (Wrapper.isEmpty())
    process.start(QStringLiteral(GIF_FROM_FRAMES_PATH), Arguments);
  else
    process.start(Wrapper.front(), Wrapper.mid(1) + QStringList{QStringLiteral(GIF_FROM_FRAMES_PATH)} + Arguments);
  if (!process.waitForFinished(120000)) {
    process.kill();
    process.waitForFinished();
    return Run{-2, QStringLiteral("still running after two minutes")};
  }
  return Run{process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
             QString::fromUtf8(process.readAllStandardError())};
}

bool WriteFile(const QString& Path, const QByteArray& Bytes) {
  QFile file(Path);
  return file.open(QIODevice::WriteOnly) && file.write(Bytes) == Bytes.size();
}

// A solid 64 x 48 picture as a PPM body: `Header` then the pixels.
QByteArray SolidPpm(const QByteArray& Header, char R, char G, char B) {
  QByteArray data = Header;
  for (int i = 0; i < 64 * 48; ++i) data.append(R).append(G).append(B);
  return data;
}

// Every name in a folder, hidden ones included.
QStringList Listing(const QString& Folder) {
  return QDir(Folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// A header, then as many bytes as are asked for, a few at a time; counts
// what it hands out.
class EndlessPicture final : public std::streambuf {
 public:
  explicit EndlessPicture(std::string Header, std::size_t Limit = SIZE_MAX)
      : FHeader(std::move(Header)), FLimit(Limit) {}
  std::size_t Served() const { return FServed; }

 protected:
  int_type underflow() override {
    if (FServed >= FLimit) return traits_type::eof();
    std::size_t count = 0;
    for (; count < sizeof FPiece && FServed + count < FLimit; ++count) {
      const std::size_t at = FServed + count;
      FPiece[count] = at < FHeader.size() ? FHeader[at] : char(0x7F);
    }
    FServed += count;
    setg(FPiece, FPiece, FPiece + count);
    return traits_type::to_int_type(FPiece[0]);
  }

 private:
  std::string FHeader;
  std::size_t FLimit;
  std::size_t FServed = 0;
  char FPiece[16];
};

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

  void hostileFramesAreRefusedByName_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("a pipe nobody writes to") << "fifo" << "not a regular file";
    QTest::newRow("an endless device") << "device" << "not a regular file";
    QTest::newRow("a folder") << "folder" << "is a folder";
    QTest::newRow("2 GB of zeros") << "zeros" << "not a binary PPM (P6)";
    QTest::newRow("a header promising more than the file holds") << "promise" << "truncated pixel data";
    QTest::newRow("a header that never ends") << "comment" << "bad header";
    QTest::newRow("a width beyond the limit, however written") << "digits" << "size out of range";
    QTest::newRow("a sparse file holding all a huge header promises") << "sparse" << "limit of 8192 x 8192 pixels";
  }
  void hostileFramesAreRefusedByName() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString out = Path("hostile.gif");
    QString frame = Path("hostile-" + kind);
    QFile::remove(frame);
    if (kind == "fifo") {
      QCOMPARE(::mkfifo(QFile::encodeName(frame).constData(), 0600), 0);
    } else if (kind == "device") {
      frame = "/dev/zero";
    } else if (kind == "folder") {
      QVERIFY(QDir().mkpath(frame));
    } else if (kind == "zeros") {
      QFile file(frame);
      QVERIFY(file.open(QIODevice::WriteOnly));
      QVERIFY(file.resize(qint64(2) << 30));  // sparse: no disk is used
    } else if (kind == "promise") {
      QVERIFY(WriteFile(frame, "P6\n65535 65535\n255\n" + QByteArray(1000, 'x')));
    } else if (kind == "sparse") {
      // 65535 x 65535 x 3 bytes, all there but none of it on the disk.
      const QByteArray header("P6\n65535 65535\n255\n");
      QVERIFY(WriteFile(frame, header));
      QFile file(frame);
      QVERIFY(file.open(QIODevice::ReadWrite));
      QVERIFY(file.resize(header.size() + qint64(65535) * 65535 * 3));
    } else if (kind == "comment") {
      QVERIFY(WriteFile(frame, "P6\n" + QByteArray(200000, ' ') + "64 48 255\n"));
    } else if (kind == "digits") {
      QVERIFY(WriteFile(frame, SolidPpm("P6\n00000000000100000 48\n255\n", 0, 0, 0)));
    }

    // A pipe is refused by its name: opening it at all could wait, and a
    // device may act when it is opened.
    const int watcher = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    QVERIFY(watcher >= 0);
    const bool watched = kind == "fifo" && inotify_add_watch(watcher, QFile::encodeName(frame).constData(), IN_OPEN) >= 0;

    const Run run = RunTool({out, FFrames[0], frame});

    alignas(inotify_event) char events[256];
    const bool opened = watched && read(watcher, events, sizeof events) > 0;
    close(watcher);
    QVERIFY(!opened);
    QVERIFY(kind != "fifo" || watched);
    QCOMPARE(run.Status, 2);
    QCOMPARE(run.Errors.trimmed().count('\n'), 0);
    QVERIFY2(run.Errors.startsWith("gif-from-frames: " + frame + ": "), qPrintable(run.Errors));
    QVERIFY2(run.Errors.contains(reason), qPrintable(run.Errors));
    QVERIFY(!QFile::exists(out));
  }

  void unusualHeadersAreRead_data() {
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QByteArray>("rgb");
    QTest::addColumn<qint64>("fileSize");
    QTest::addColumn<int>("color");
    QTest::newRow("sizes written with leading zeros")
        << QByteArray("P6\n0000000000000064 048\n255\n") << QByteArray("\x00\x00\xFF", 3) << qint64(0)
        << 0x0000FF;
    QTest::newRow("comments and a small maxval")
        << QByteArray("P6 # by hand\n64 48\n# maxval\n15\n") << QByteArray("\x0F\x00\x00", 3) << qint64(0)
        << 0xFF0000;
    QTest::newRow("a picture at the start of 2 GB") << QByteArray("P6\n64 48\n255\n")
                                                    << QByteArray("\x00\xFF\x00", 3) << (qint64(2) << 30)
                                                    << 0x00FF00;
  }
  void unusualHeadersAreRead() {
    QFETCH(QByteArray, header);
    QFETCH(QByteArray, rgb);
    QFETCH(qint64, fileSize);
    QFETCH(int, color);
    const gif::TGIFColor expected{std::uint8_t(color >> 16), std::uint8_t(color >> 8), std::uint8_t(color)};
    const QString frame = Path("unusual.ppm");
    const QString out = Path("unusual.gif");
    QVERIFY(WriteFile(frame, SolidPpm(header, rgb[0], rgb[1], rgb[2])));
    if (fileSize > 0) QVERIFY(QFile::resize(frame, fileSize));

    const Run run = RunTool({out, frame});

    QVERIFY2(run.Status == 0, qPrintable(run.Errors));
    const giftest::PeerGif gif = giftest::DecodeWithGiflib(ReadAll(out));
    QVERIFY2(gif.Ok, gif.Error.c_str());
    QCOMPARE(gif.Width, 64);
    QCOMPARE(gif.Height, 48);
    QCOMPARE(gif.Frames.size(), std::size_t{1});
    const giftest::PeerFrame& shown = gif.Frames[0];
    QCOMPARE(shown.ColorMap[shown.Pixels[0]], expected);
    QCOMPARE(shown.ColorMap[shown.Pixels.back()], expected);
  }

  void readsOnlyThePixelsTheHeaderPromises() {
    // An endless stream: the picture is taken, the rest stays unread.
    EndlessPicture endless("P6\n4 3\n255\n");
    std::istream in(&endless);
    const gif::Bitmap picture = gif::tools::ReadPpm(in, "endless");
    QCOMPARE(picture.Width(), 4);
    QCOMPARE(picture.Height(), 3);
    QCOMPARE(int(picture.Row(2)[11]), 0x7F);
    QVERIFY2(endless.Served() <= 12 + 4 * 3 * 3 + 16, qPrintable(QString::number(endless.Served())));

    // A header promising 192 MB over a stream of 3 MB: refused when the
    // stream ends, having read no more than it holds.
    EndlessPicture short3MB("P6\n8192 8192\n255\n", 3u << 20);
    std::istream shortIn(&short3MB);
    QVERIFY_THROWS_EXCEPTION(gif::tools::PpmError, gif::tools::ReadPpm(shortIn, "short"));
    QCOMPARE(short3MB.Served(), std::size_t{3u << 20});

    // A header promising more than the size a file is known to have is
    // refused before any pixel is read.
    EndlessPicture known("P6\n64 48\n255\n");
    std::istream knownIn(&known);
    try {
      gif::tools::ReadPpm(knownIn, "known", 1000);
      QFAIL("a picture larger than its file was taken");
    } catch (const gif::tools::PpmError& e) {
      QCOMPARE(std::string(e.what()), std::string("known: truncated pixel data"));
    }
    QVERIFY(known.Served() <= 16);
  }

  void failedWriteLeavesWhatWasThere_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("an earlier GIF the user may not write") << "read-only" << "Permission denied";
    QTest::newRow("an empty folder named as the output") << "folder" << "it is a folder";
    QTest::newRow("a pipe named as the output") << "fifo" << "it is not a regular file";
    QTest::newRow("a file size limit reached while writing") << "limit" << "File too large";
  }
  void failedWriteLeavesWhatWasThere() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    // A folder of its own that another user may write to as well, holding
    // one frame and the earlier output.
    QTemporaryDir place;
    QVERIFY(place.isValid());
    QVERIFY(QFile::setPermissions(place.path(), QFileDevice::Permissions(0x7777)));
    const QString frame = place.filePath("frame.ppm");
    QVERIFY(QFile::copy(FFrames[0], frame));
    QVERIFY(QFile::setPermissions(frame, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const QString out = place.filePath("earlier.gif");
    const QByteArray earlier = "GIF89a and the rest of an earlier picture";
    QStringList wrapper;
    if (kind == "folder") {
      QVERIFY(QDir().mkpath(out));
    } else if (kind == "fifo") {
      QCOMPARE(::mkfifo(QFile::encodeName(out).constData(), 0600), 0);
    } else {
      QVERIFY(WriteFile(out, earlier));
    }
    if (kind == "read-only") {
      QVERIFY(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther));
      // Root may write anything: the run drops to an ordinary user.
      if (::geteuid() == 0) wrapper = {"setpriv", "--reuid=nobody", "--regid=nogroup", "--clear-groups", "--"};
    } else if (kind == "limit") {
      wrapper = {"bash", "-c", "ulimit -f 4 && exec \"$0\" \"$@\""};
    }
    const QStringList before = Listing(place.path());

    // All three frames make a GIF well beyond the 4 KiB limit.
    const Run run = RunTool({out, frame, frame, frame}, wrapper);

    if (kind == "read-only" && !wrapper.isEmpty() && run.Status != 1 && run.Errors.contains("setpriv"))
      QSKIP(qPrintable("cannot run as another user: " + run.Errors));
    QCOMPARE(run.Status, 1);
    QCOMPARE(Listing(place.path()), before);
    if (kind == "folder") {
      QVERIFY(QFileInfo(out).isDir());
    } else if (kind == "fifo") {
      struct stat status {};
      QCOMPARE(::stat(QFile::encodeName(out).constData(), &status), 0);
      QVERIFY(S_ISFIFO(status.st_mode));
    } else {
      QFile file(out);
      QVERIFY(file.open(QIODevice::ReadOnly));
      QCOMPARE(file.readAll(), earlier);
    }
    QCOMPARE(run.Errors.trimmed().count('\n'), 0);
    QVERIFY2(run.Errors.startsWith("gif-from-frames: Cannot write file \"" + out + "\": "), qPrintable(run.Errors));
    QVERIFY2(run.Errors.contains(reason), qPrintable(run.Errors));
  }

  void replacesAnEarlierGifKeepingItsPermissions() {
    QTemporaryDir place;
    QVERIFY(place.isValid());
    const QString out = place.filePath("again.gif");
    QVERIFY(WriteFile(out, "an earlier picture"));
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::WriteGroup | QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(out, shared));

    const Run run = RunTool({out, FFrames[0]});

    QVERIFY2(run.Status == 0, qPrintable(run.Errors));
    QVERIFY(giftest::DecodeWithGiflib(ReadAll(out)).Ok);
    // The owner, group and others bits; the "user" bits repeat the owner's.
    QCOMPARE(QFile::permissions(out) & 0x7077, shared & 0x7077);
    QCOMPARE(Listing(place.path()), QStringList{"again.gif"});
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
