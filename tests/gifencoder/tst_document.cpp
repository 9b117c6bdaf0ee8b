// The GIF document: exact header, block and table bytes, version choice,
// frame import and bounds, warnings, progress, and the failures with their
// messages and what has been written by then.
#include <QtTest>

#include <QTemporaryDir>
#include <fstream>

#include "GifPeer.h"
#include "gifencoder/GIFException.h"
#include "gifencoder/MemorySink.h"
#include "gifencoder/TGIFAppExtNSLoop.h"
#include "gifencoder/TGIFCommentExtension.h"
#include "gifencoder/TGIFDocument.h"
#include "gifencoder/TGIFGraphicControlExtension.h"
#include "gifencoder/TGIFTextExtension.h"
#include "gifencoder/TGIFUnknownAppExtension.h"

using namespace gif;
using Bytes = std::vector<std::uint8_t>;

namespace {

// An indexed picture whose palette has Count grey entries and whose pixels
// cycle through them.
Bitmap Indexed(int Width, int Height, int Count) {
  // Palette entry i is (i, 255 - i, 9), so entry 5 is (5, 250, 9), which the first test finds at
  // offset 15 of the frame's table; Count must be 1 to 256 so every i fits a byte.
  std::vector<TGIFColor> palette;
  for (int i = 0; i < Count; ++i) palette.push_back(TGIFColor{std::uint8_t(i), std::uint8_t(255 - i), 9});
  // Each pixel (x, y) takes index (x + y) % Count, so every index below Count is used once the
  // picture is at least Count pixels along a diagonal.
  Bitmap picture(Width, Height, 8, palette);
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x) picture.SetPixelIndex(x, y, (x + y) % Count);
  return picture;
}

// The whole file as a byte vector; exceptions from SaveToStream pass through to the caller.
Bytes Save(TGIFDocument& Document) {
  MemorySink sink;
  Document.SaveToStream(sink);
  return sink.Bytes();
}

// Copies Count bytes starting at At; the caller keeps At + Count within All.
Bytes Slice(const Bytes& All, std::size_t At, std::size_t Count) {
  return Bytes(All.begin() + static_cast<long>(At), All.begin() + static_cast<long>(At + Count));
}

// The bytes of a C string without its terminating zero, for signatures and block identifiers.
Bytes Text(const char* Value) { return Bytes(Value, Value + std::strlen(Value)); }

// Collects every warning message, and every progress call as "message stage percent", e.g.
// "Converting... 1 80".
struct Recorder {
  std::vector<std::string> Warnings;
  std::vector<std::string> Progress;
  // The lambdas capture this, so the Recorder must outlive every later call the document makes to
  // them; the tests declare it before the document for that reason.
  void Attach(TGIFDocument& Document) {
    Document.OnWarning = [this](const TGIFDocument&, TGIFSeverity, const std::string& Message) {
      Warnings.push_back(Message);
    };
    Document.OnProgress = [this](TProgressStage Stage, int Percent, const std::string& Message) {
      Progress.push_back(Message + " " + std::to_string(int(Stage)) + " " + std::to_string(Percent));
    };
  }
};

// Returns what() of a GIFException thrown by Action, or "no GIFException" when it returns
// normally; any other exception propagates.
template <class F>
std::string MessageOf(F Action) {
  try {
    Action();
  } catch (const GIFException& e) {
    return e.what();
  }
  return "no GIFException";
}

}  // namespace

class DocumentTest : public QObject {
  Q_OBJECT

 private slots:
  // Header: width and height 100 (0x64) little-endian, packed 0x77 without the global-table flag,
  // background 0, aspect 0. The descriptor's packed 0x87 sets the local-table flag with size bits
  // 7, i.e. 2^8 entries, 768 bytes.
  void firstFrameOfTheGifProgramIsWrittenExactly() {
    TGIFDocument document;
    document.Add(Indexed(100, 100, 256));
    TGIFSubImage& frame = document.Images()[0];
    auto loop = std::make_unique<TGIFAppExtNSLoop>(frame);
    loop->SetLoops(0);
    frame.Extensions().Add(std::move(loop));
    auto control = std::make_unique<TGIFGraphicControlExtension>(frame);
    control->SetDelay(10);
    control->SetTransparent(true);
    control->SetTransparentColorIndex(77);
    frame.Extensions().Add(std::move(control));

    const Bytes out = Save(document);
    Bytes header = Text("GIF89a");
    header.insert(header.end(), {0x64, 0x00, 0x64, 0x00, 0x77, 0x00, 0x00});
    QCOMPARE(Slice(out, 0, 13), header);
    Bytes blocks{0x21, 0xFF, 0x0B};
    const Bytes ident = Text("NETSCAPE2.0");
    blocks.insert(blocks.end(), ident.begin(), ident.end());
    // Loop sub-block: length 3, sub-block id 1, loop count 0 little-endian, then the block
    // terminator.
    blocks.insert(blocks.end(), {0x03, 0x01, 0x00, 0x00, 0x00});
    // Control block: size 4, packed 0x01 for the transparent flag, delay 10 as 0x0A 0x00,
    // transparent index 77, terminator.
    blocks.insert(blocks.end(), {0x21, 0xF9, 0x04, 0x01, 0x0A, 0x00, 77, 0x00});
    blocks.insert(blocks.end(), {0x2C, 0x00, 0x00, 0x00, 0x00, 0x64, 0x00, 0x64, 0x00, 0x87});
    QCOMPARE(Slice(out, 13, blocks.size()), blocks);
    const std::size_t table = 13 + blocks.size();
    QCOMPARE(Slice(out, table + 3 * 5, 3), (Bytes{5, 250, 9}));
    // The 256-entry table takes 768 bytes, so the minimum code size byte follows right after it.
    QCOMPARE(out.at(table + 768), std::uint8_t{8});  // minimum code size of the image data
    QCOMPARE(out.back(), std::uint8_t{0x3B});
    QVERIFY(document.IsTransparent());
    const std::string diff = giftest::CompareWithDocument(giftest::DecodeWithGiflib(out), document);
    QVERIFY2(diff.empty(), diff.c_str());
  }

  // Packed is 0x80 (local table) plus size bits n, and the table holds 2^(n+1) entries: 3 colours
  // give n = 1, 4 entries; 129 give n = 7, 256 entries.
  void colourTablesArePaddedToAPowerOfTwo_data() {
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("packed");
    QTest::addColumn<int>("written");
    QTest::newRow("1 colour") << 1 << 0x80 << 2;
    QTest::newRow("3 colours") << 3 << 0x81 << 4;
    QTest::newRow("16 colours") << 16 << 0x83 << 16;
    QTest::newRow("129 colours") << 129 << 0x87 << 256;
  }
  void colourTablesArePaddedToAPowerOfTwo() {
    QFETCH(int, count);
    QFETCH(int, packed);
    QFETCH(int, written);
    TGIFDocument document;
    document.Add(Indexed(4, 3, count));
    const Bytes out = Save(document);
    // No extension is present, so the document writes the older signature.
    QCOMPARE(Slice(out, 0, 6), Text("GIF87a"));
    // The descriptor starts at 13 and its packed byte is its tenth byte; the table starts at 23.
    QCOMPARE(int(out.at(13 + 9)), packed);
    // Entries from count up to the padded size are written as black.
    for (int i = count; i < written; ++i) QCOMPARE(Slice(out, 23 + 3 * std::size_t(i), 3), (Bytes{0, 0, 0}));
    // The minimum code size is never below 2, even for a 1-bit frame with a 2-entry table.
    QCOMPARE(int(out.at(23 + 3 * std::size_t(written))), std::max(2, document.Images()[0].BitsPerPixel()));
    const std::string diff = giftest::CompareWithDocument(giftest::DecodeWithGiflib(out), document);
    QVERIFY2(diff.empty(), diff.c_str());
  }

  void anyExtensionMakesTheFile89a() {
    TGIFDocument document;
    document.Add(Indexed(3, 3, 4));
    document.Add(Indexed(3, 3, 4));
    QCOMPARE(document.Version(), gv87a);
    auto comment = std::make_unique<TGIFCommentExtension>(document.Images()[1]);
    // The first line is longer than one 255-byte sub-block and the second is empty; the giflib
    // comparison checks both survive.
    comment->Text() = {std::string(300, 'x'), "", "end"};
    document.Images()[1].Extensions().Add(std::move(comment));
    QCOMPARE(document.Version(), gv89a);
    const Bytes out = Save(document);
    QCOMPARE(Slice(out, 0, 6), Text("GIF89a"));
    const std::string diff = giftest::CompareWithDocument(giftest::DecodeWithGiflib(out), document);
    QVERIFY2(diff.empty(), diff.c_str());
  }

  void extensionBlocksAreWrittenInListOrder() {
    TGIFDocument document;
    document.Add(Indexed(2, 2, 2));
    TGIFSubImage& frame = document.Images()[0];
    auto loop = std::make_unique<TGIFAppExtNSLoop>(frame);
    loop->SetLoops(0x1234);
    loop->SetBufferSize(0x01020304);
    auto text = std::make_unique<TGIFTextExtension>(frame);
    text->PlainTextExtension().Left = 0x0102;
    text->PlainTextExtension().CellWidth = 8;
    text->Text() = {"ab"};
    auto unknown = std::make_unique<TGIFUnknownAppExtension>(frame);
    unknown->SetIdentifier("ABC");
    unknown->SetAuthentication("LONGER");
    unknown->Blocks() = {TGIFBlock{{1, 2, 3}}};
    frame.Extensions().Add(std::move(loop));
    frame.Extensions().Add(std::move(text));
    frame.Extensions().Add(std::move(unknown));
    const Bytes out = Save(document);
    Bytes expected{0x21, 0xFF, 0x0B};
    for (char c : std::string("NETSCAPE2.0")) expected.push_back(std::uint8_t(c));
    // Loop block with a buffer size: sub-block 1 holds loops 0x1234, sub-block 2 of length 5 holds
    // id 2 and 0x01020304, all little-endian.
    expected.insert(expected.end(), {0x03, 0x01, 0x34, 0x12, 0x05, 0x02, 0x04, 0x03, 0x02, 0x01, 0x00});
    // Plain text block: header size 12, left 0x0102, top, width and height 0, cell width 8, cell
    // height and both colour indices 0, then the text as one 2-byte sub-block.
    expected.insert(expected.end(), {0x21, 0x01, 12, 0x02, 0x01, 0, 0, 0, 0, 0, 0, 8, 0, 0, 0, 2, 'a', 'b', 0});
    // The identifier is padded with spaces to 8 bytes and the authentication cut to its first 3,
    // "LON".
    expected.insert(expected.end(), {0x21, 0xFF, 0x0B, 'A', 'B', 'C', ' ', ' ', ' ', ' ', ' ', 'L', 'O', 'N', 3, 1, 2, 3, 0});
    // Offset 13 is right after the header, as the frame's table is local.
    QCOMPARE(Slice(out, 13, expected.size()), expected);
    const std::string diff = giftest::CompareWithDocument(giftest::DecodeWithGiflib(out), document);
    QVERIFY2(diff.empty(), diff.c_str());
  }

  // A frame without pixels writes no descriptor, yet its extensions are written; giflib attaches
  // extension blocks to the image that follows, so the comment appears on the second decoded
  // frame.
  void emptyFramesAndUnaddedBlocksWriteNoImage() {
    TGIFDocument document;
    document.Add(Indexed(5, 4, 4));
    auto empty = std::make_unique<TGIFSubImage>(document);
    auto comment = std::make_unique<TGIFCommentExtension>(*empty);
    comment->Text() = {"hi"};
    empty->Extensions().Add(std::move(comment));
    document.Add(std::move(empty));
    document.Add(Indexed(5, 4, 4));
    TGIFSubImage& last = document.Images()[2];
    {
      // Created, never added: it is the frame's control block while it
      // lives, and it is not written.
      TGIFGraphicControlExtension unadded(last);
      // While alive the block registers itself as the frame's control extension, so the frame
      // reports it as transparent even though the extension list does not hold it.
      unadded.SetTransparent(true);
      QCOMPARE(last.GraphicControlExtension(), &unadded);
      QVERIFY(last.Transparent());
    }
    // Its destruction unregisters it, and the frame falls back to no control block.
    QCOMPARE(last.GraphicControlExtension(), nullptr);
    QVERIFY(!last.Transparent());
    const Bytes out = Save(document);
    int descriptors = 0;
    const giftest::PeerGif decoded = giftest::DecodeWithGiflib(out);
    QVERIFY2(decoded.Ok, decoded.Error.c_str());
    descriptors = int(decoded.Frames.size());
    QCOMPARE(descriptors, 2);
    QCOMPARE(decoded.Frames[1].Extensions.size(), std::size_t{1});
    QCOMPARE(decoded.Frames[1].Extensions[0].Function, 0xFE);
    const std::string diff = giftest::CompareWithDocument(decoded, document);
    QVERIFY2(diff.empty(), diff.c_str());
  }

  void transparentIndexIsCheckedAgainstTheActiveMap() {
    Recorder recorder;
    TGIFDocument document;
    recorder.Attach(document);
    document.Add(Indexed(4, 4, 16));
    TGIFGraphicControlExtension control(document.Images()[0]);
    // 200 is beyond the 16-entry table: a warning is raised and the index stays 0.
    control.SetTransparentColorIndex(200);
    QCOMPARE(control.TransparentColorIndex(), 0);
    QCOMPARE(recorder.Warnings, std::vector<std::string>{"Invalid color index"});
    control.SetTransparentColorIndex(15);
    QCOMPARE(control.TransparentColorIndex(), 15);

    TGIFDocument bare;
    auto frame = std::make_unique<TGIFSubImage>(bare);
    // A frame of a document without frames has an empty table, so nothing limits the index.
    TGIFGraphicControlExtension free(*frame);
    free.SetTransparentColorIndex(200);
    QCOMPARE(free.TransparentColorIndex(), 200);
  }

  void logicalScreenGrowsWithWarnings() {
    Recorder recorder;
    TGIFDocument document;
    recorder.Attach(document);
    document.Add(Indexed(64, 64, 4));
    QVERIFY(recorder.Warnings.empty());
    // Each dimension that grows warns twice, first that the screen is too small, then that the
    // frame exceeds it, width before height.
    document.Add(Indexed(100, 80, 4));
    QCOMPARE(document.Width(), 100);
    QCOMPARE(document.Height(), 80);
    QCOMPARE(recorder.Warnings,
             (std::vector<std::string>{"Image width too small for contained frames", "Image exceeds Logical Screen size",
                                       "Image height too small for contained frames", "Image exceeds Logical Screen size"}));
    // Shrinking below the widest frame throws instead of warning.
    QCOMPARE(MessageOf([&] { document.SetWidth(99); }), std::string("Image width too small for contained frames"));
    QCOMPARE(MessageOf([&] { document.SetHeight(79); }), std::string("Image height too small for contained frames"));
    document.SetAspectRatio(49);
    document.SetBackgroundColorIndex(3);
    // Clear drops frames and resets the screen size, but keeps the aspect ratio.
    document.Clear();
    QCOMPARE(document.Width(), 0);
    QVERIFY(document.Empty());
    QCOMPARE(document.AspectRatio(), 49);
  }

  void indexedPicturesKeepTheirPalette() {
    TGIFDocument document;
    // Monochrome reduction is set, yet indexed pictures below keep their own palettes untouched.
    document.SetColorReduction(rmMonochrome);
    Bitmap four(9, 2, 4, {TGIFColor{1, 2, 3}, TGIFColor{4, 5, 6}, TGIFColor{7, 8, 9}});
    Bitmap one(10, 2, 1, {TGIFColor{0, 0, 0}, TGIFColor{255, 0, 0}});
    for (int x = 0; x < 9; ++x) four.SetPixelIndex(x, 1, x % 3);
    for (int x = 0; x < 10; ++x) one.SetPixelIndex(x, 0, x % 2);
    document.Add(four);
    document.Add(one);
    document.Add(Indexed(3, 3, 200));
    QCOMPARE(document.Images()[0].ColorMap().Count(), 3);
    // Pixel (5, 1) was set to 5 % 3 = 2, and (9, 0) of the 1-bit picture to 9 % 2 = 1.
    QCOMPARE(document.Images()[0].PixelAt(5, 1), std::uint8_t{2});
    QCOMPARE(document.Images()[1].PixelAt(9, 0), std::uint8_t{1});
    QCOMPARE(document.Images()[2].ColorMap().Count(), 200);
    const std::string diff = giftest::CompareWithDocument(giftest::DecodeWithGiflib(Save(document)), document);
    QVERIFY2(diff.empty(), diff.c_str());
  }

  void trueColourImportNumbersColoursByFirstAppearance() {
    TGIFDocument document;
    document.SetColorReduction(rmNone);
    const TGIFColor colours[] = {{9, 9, 9}, {1, 2, 3}, {200, 0, 0}};
    // Colour (x, y) is colours[(x + 2y) % 3]; row 0 is 0, 1, 2, so table entry 1 is (1, 2, 3), and
    // pixel (0, 1) is colour 2, first seen as entry 2.
    document.Add(giftest::MakePicture(3, 2, [&](int x, int y) { return colours[(x + 2 * y) % 3]; }));
    const TGIFSubImage& frame = document.Images()[0];
    QCOMPARE(frame.ColorMap().Count(), 3);
    QCOMPARE(frame.ColorMap().Colors(1), (TGIFColor{1, 2, 3}));
    QCOMPARE(frame.PixelAt(0, 1), std::uint8_t{2});

    const int before = document.Images().Count();
    const std::string message = MessageOf([&] {
      // 17 × 16 pixels of colour (x, y, 0) are 272 distinct colours, more than 256; the failed Add
      // leaves the frame list unchanged.
      document.Add(giftest::MakePicture(17, 16, [](int x, int y) { return TGIFColor{std::uint8_t(x), std::uint8_t(y), 0}; }));
    });
    QCOMPARE(message, std::string("Color table overflow"));
    QCOMPARE(document.Images().Count(), before);
  }

  void progressIsReported() {
    Recorder recorder;
    TGIFDocument document;
    recorder.Attach(document);
    document.Add(Indexed(2, 40, 4));
    document.Add(Indexed(2, 2, 4));
    // Stages 0, 1 and 2 bracket each conversion; the 40-row frame reports an 80 percent step,
    // while the 2-row one has none in between.
    QCOMPARE(recorder.Progress,
             (std::vector<std::string>{"Converting... 0 0", "Converting... 1 0", "Converting... 1 80", "Converting... 2 100",
                                       "Converting... 0 0", "Converting... 1 0", "Converting... 2 100"}));
    // Cleared so only the save's reports are compared; the two frames step saving to 50 and then
    // 100 percent.
    recorder.Progress.clear();
    const std::string diff = giftest::CompareWithDocument(giftest::DecodeWithGiflib(Save(document)), document);
    QVERIFY2(diff.empty(), diff.c_str());
    QCOMPARE(recorder.Progress, (std::vector<std::string>{"Saving... 0 0", "Saving... 1 50", "Saving... 1 100", "Saving... 2 100"}));
  }

  void failuresCarryTheirMessages() {
    TGIFDocument document;
    MemorySink sink;
    // An empty document has no version to write, and fails before any byte reaches the sink.
    QCOMPARE(MessageOf([&] { document.SaveToStream(sink); }), std::string("Unsupported GIF version"));
    QVERIFY(sink.Bytes().empty());
    // 2 and 9 are refused and leave the default 8; 3 is accepted.
    QCOMPARE(MessageOf([&] { document.SetReductionBits(2); }), std::string("Invalid Bits Per Pixel value"));
    QCOMPARE(MessageOf([&] { document.SetReductionBits(9); }), std::string("Invalid Bits Per Pixel value"));
    QCOMPARE(document.ReductionBits(), 8);
    document.SetReductionBits(3);
    QCOMPARE(document.ReductionBits(), 3);
    QCOMPARE(MessageOf([&] { document.Add(TGIFDocument()); }), std::string("Object type not supported for operation"));
    QCOMPARE(MessageOf([&] { document.Add(Bitmap(65536, 1, 8)); }), std::string("Frame bounds exceed 65535 pixels"));
    QVERIFY(document.Empty());
    QCOMPARE(MessageOf([&] { document.GlobalColorMap().EntryColor(0); }), std::string("Color table is empty"));
    document.Add(Indexed(3, 2, 4));
    TGIFSubImage& frame = document.Images()[0];
    QCOMPARE(MessageOf([&] { frame.PixelAt(3, 0); }), std::string("Invalid pixel coordinates"));
    // Left 65534 plus the frame's width 3 passes 65535.
    QCOMPARE(MessageOf([&] { frame.SetLeft(65534); }), std::string("Frame bounds exceed 65535 pixels"));
    TGIFSubImage empty(document);
    QCOMPARE(MessageOf([&] { empty.PixelAt(0, 0); }), std::string("Image is empty"));
    // The frame already holds 4 colours; 252 more fill all 256, so one further colour overflows.
    for (int i = 0; i < 252; ++i) frame.ColorMap().Add(RGB2Color(TGIFColor{std::uint8_t(i), 0, 0}));
    QCOMPARE(MessageOf([&] { frame.ColorMap().Add(0); }), std::string("Color table overflow"));
  }

  void indexBeyondTheMapStopsTheSaveInTheImageData() {
    TGIFDocument document;
    Bitmap picture = Indexed(20, 20, 16);
    // Index 16 is outside the 16-entry table, so only the last pixel is invalid.
    picture.SetPixelIndex(19, 19, 16);
    document.Add(picture);
    MemorySink sink;
    QCOMPARE(MessageOf([&] { document.SaveToStream(sink); }), std::string("Color not in color table"));
    const Bytes& out = sink.Bytes();
    // Header, descriptor, 16-entry table, minimum code size and the flushed
    // sub-blocks; neither the terminator nor the trailer.
    const std::size_t data = 13 + 10 + 48;
    // The minimum code size for 16 colours is 4.
    QCOMPARE(int(out.at(data)), 4);
    std::size_t at = data + 1;
    // Walks the sub-block chain by its length bytes; each must be non-zero and the last must end
    // exactly at the end of the output.
    while (at < out.size()) {
      QVERIFY(out[at] != 0);
      at += 1 + out[at];
    }
    QCOMPARE(at, out.size());
  }

  void saveToFileWritesNothingForAnEmptyDocument() {
    QTemporaryDir dir;
    const std::string path = dir.filePath("out.gif").toStdString();
    {
      std::ofstream previous(path);
      previous << "previous";
    }
    TGIFDocument document;
    // The failure comes before the file is opened, so the old content is still there.
    QCOMPARE(MessageOf([&] { document.SaveToFile(path); }), std::string("Unsupported GIF version"));
    std::ifstream kept(path);
    std::string content;
    kept >> content;
    QCOMPARE(content, std::string("previous"));

    document.Add(Indexed(7, 5, 4));
    document.SaveToFile(path);
    std::ifstream in(path, std::ios::binary);
    const Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The file holds exactly the bytes the stream save produces.
    QCOMPARE(bytes, Save(document));
    const std::string diff = giftest::CompareWithDocument(giftest::DecodeWithGiflib(bytes), document);
    QVERIFY2(diff.empty(), diff.c_str());
    // A path in a directory that does not exist throws std::system_error.
    QVERIFY_THROWS_EXCEPTION(std::system_error, document.SaveToFile(dir.filePath("missing/out.gif").toStdString()));
  }

  void reductionWithoutColoursLeavesABlankFrame() {
    TGIFDocument document;
    // With no colours to reduce to, the frame keeps its size but has an empty table and pixels of
    // index 0.
    document.SetColorReduction(rmPalette);  // no palette can be given here
    document.Add(giftest::MakePicture(6, 4, [](int x, int) { return TGIFColor{std::uint8_t(x), 0, 0}; }));
    const TGIFSubImage& frame = document.Images()[0];
    QCOMPARE(frame.Width(), 6);
    QCOMPARE(frame.ColorMap().Count(), 0);
    QCOMPARE(frame.PixelAt(5, 3), std::uint8_t{0});
  }
};

// The tests need no Qt application object, so none is created.
QTEST_APPLESS_MAIN(DocumentTest)
#include "tst_document.moc"
