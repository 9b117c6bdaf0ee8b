// The GIF leaving the program: the preview (out.gif and the out.html page in
// application data, opened in the browser) and Save As with its file-name
// rule. A failed save never destroys an earlier good file.
#include "OutputTestSupport.h"

#include "animclip/output/GifFileName.h"
#include "animclip/output/PreviewResult.h"
#include "animclip/output/SaveAvatarAs.h"
#include "gifencoder/MemorySink.h"
#include "gifencoder/TGIFDocument.h"

#include <QDir>
#include <QTest>

#include <memory>

// Lets the dialog's answer, a name or none for cancel, serve as a QTest data column.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// A small GIF of two colours, 16 x 8.
std::unique_ptr<gif::TGIFDocument> GoodDocument()
{
    auto document = std::make_unique<gif::TGIFDocument>();
    document->SetColorReduction(gif::rmQuantizeWindows);
    // Columns 0..7 are red and columns 8..15 are lime.
    gif::Bitmap picture(16, 8, 24);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            picture.SetPixelColor(x, y, x < 8 ? Rgb(255, 0, 0) : kLime);
        }
    }
    document->Add(picture);
    return document;
}

// A document that fails half-way through writing: a pixel refers to an
// entry beyond its two-colour table.
std::unique_ptr<gif::TGIFDocument> DocumentFailingWhileWritten()
{
    auto document = std::make_unique<gif::TGIFDocument>();
    gif::Bitmap picture(4, 4, 8, {Rgb(0, 0, 0), Rgb(255, 255, 255)});
    picture.SetPixelIndex(3, 3, 5);
    // The fault only surfaces when the document is saved, which is what the failure tests rely on.
    document->Add(picture);
    return document;
}

QByteArray ExpectedPage()
{
    const QList<QByteArray> lines{
        "<html><head><title>Result of Conversion</title></head>",
        "<body>",
        "<div align=\"center\">The video clip was successfully converted to animated GIF!<br>",
        "Click \"Save As...\" button on the program window and choose where to save the picture.<br><br>",
        "<img src=\"out.gif\"><br><br>",
        "</body></html>",
    };
    QByteArray page;
    for (const QByteArray& line : lines) {
        // Every line, the last one included, ends in CR LF, and the page is compared byte for
        // byte.
        page += line + "\r\n";
    }
    return page;
}

// The file holds exactly the document's GIF, and giflib reads it.
void VerifyGifFile(const QString& path, gif::TGIFDocument& document)
{
    gif::MemorySink encoded;
    // Encodes the document again in memory; the file must equal these bytes, so encoding the same
    // document twice has to give the same output.
    document.SaveToStream(encoded);
    const QByteArray bytes = ReadFile(path);
    QCOMPARE(bytes, QByteArray(reinterpret_cast<const char*>(encoded.Bytes().data()),
                               static_cast<qsizetype>(encoded.Bytes().size())));
    const DecodedGif decoded = DecodeGif(path);
    QVERIFY2(decoded.ok, qPrintable(decoded.error));
    // The 16 x 8 single-frame checks fit GoodDocument only.
    QCOMPARE(decoded.width, 16);
    QCOMPARE(decoded.height, 8);
    QCOMPARE(decoded.frames.size(), std::size_t(1));
}

const QString kNoGifToPreview = QStringLiteral("There is no GIF yet. Please convert before to preview!");
const QString kNoGifToSave = QStringLiteral("There is no GIF yet. Please convert before to save!");

} // namespace

class TestGifOutput : public QObject {
    Q_OBJECT
private slots:
    void previewWritesTheGifAndItsPageAndOpensThePage();
    void previewWithoutAGifOnlyWarns_data();
    void previewWithoutAGifOnlyWarns();
    void previewReportsAResultFolderThatCannotBeMade();
    void previewStopsWhenAReportClosesTheWindow();
    void failedPreviewSaveKeepsTheEarlierGif();
    void gifExtensionRule_data();
    void gifExtensionRule();
    void saveAsWritesTheGifUnderTheRuledName_data();
    void saveAsWritesTheGifUnderTheRuledName();
    void saveAsWithoutAGifWarns_data();
    void saveAsWithoutAGifWarns();
    void saveAsCancelledWritesNothing_data();
    void saveAsCancelledWritesNothing();
    void failedSaveAsKeepsTheEarlierFile_data();
    void failedSaveAsKeepsTheEarlierFile();
};

void TestGifOutput::previewWritesTheGifAndItsPageAndOpensThePage()
{
    TemporaryFolder appData;
    // Files of an earlier preview are replaced.
    QVERIFY(QDir().mkpath(appData.Path(QStringLiteral("Tavrelin/Vantorel"))));
    WriteFile(appData.Path(QStringLiteral("Tavrelin/Vantorel/out.gif")), "old");
    // 4000 bytes is longer than the new page, so a file that is not truncated before writing would
    // keep a tail and fail the page comparison.
    WriteFile(appData.Path(QStringLiteral("Tavrelin/Vantorel/out.html")), QByteArray(4000, 'x'));
    RecordingHost host;
    host.appData = appData.Path();
    const auto document = GoodDocument();

    // PreviewResult returns the folder it wrote to, or an empty string when it wrote nothing.
    const QString folder = animclip::PreviewResult(host, document.get());

    QCOMPARE(folder, appData.Path(QStringLiteral("Tavrelin/Vantorel")));
    QCOMPARE(ReadFile(folder + QStringLiteral("/out.html")), ExpectedPage());
    VerifyGifFile(folder + QStringLiteral("/out.gif"), *document);
    // The processing window closes before the page is opened.
    QCOMPARE(host.calls, (QStringList{"CloseProcessingWindow", "Open " + folder + "/out.html"}));
    QCOMPARE(appData.Files(), (QStringList{"Tavrelin/Vantorel/out.gif", "Tavrelin/Vantorel/out.html"}));
}

void TestGifOutput::previewWithoutAGifOnlyWarns_data()
{
    QTest::addColumn<bool>("document");
    QTest::newRow("no document") << false;
    QTest::newRow("document without frames") << true;
}

void TestGifOutput::previewWithoutAGifOnlyWarns()
{
    QFETCH(bool, document);
    TemporaryFolder appData;
    RecordingHost host;
    host.appData = appData.Path();
    // A null document and a document without frames must behave the same.
    const auto empty = document ? std::make_unique<gif::TGIFDocument>() : nullptr;

    QVERIFY(animclip::PreviewResult(host, empty.get()).isEmpty());
    // The warning comes before the window is closed.
    QCOMPARE(host.calls, (QStringList{"Warning " + kNoGifToPreview, "CloseProcessingWindow"}));
    QVERIFY(appData.Files().isEmpty());
}

void TestGifOutput::previewReportsAResultFolderThatCannotBeMade()
{
    // A file stands where "Tavrelin" would go: the folder cannot be made,
    // the save is still tried and fails, and so does the page.
    TemporaryFolder appData;
    WriteFile(appData.Path(QStringLiteral("Tavrelin")), "in the way");
    RecordingHost host;
    host.appData = appData.Path();
    const auto document = GoodDocument();

    // The folder failure and the GIF save failure are each reported, and the page that cannot be
    // written ends in PreviewPageError.
    QVERIFY_THROWS_EXCEPTION(animclip::PreviewPageError, animclip::PreviewResult(host, document.get()));
    // Messages carry the path with native separators.
    const QString gifPath = QDir::toNativeSeparators(appData.Path(QStringLiteral("Tavrelin/Vantorel/out.gif")));
    QCOMPARE(host.calls, (QStringList{"Report CLM_GetSpecialPath | Cannot create folder in Application Data",
                                      "Report CLM_GIFSave1 | Cannot save GIF to" + gifPath}));
    // Only the blocking file remains.
    QCOMPARE(appData.Files(), QStringList{"Tavrelin"});
}

void TestGifOutput::previewStopsWhenAReportClosesTheWindow()
{
    TemporaryFolder appData;
    WriteFile(appData.Path(QStringLiteral("Tavrelin")), "in the way");
    RecordingHost host;
    host.appData = appData.Path();
    auto document = GoodDocument();
    // Reporting sets host.closing and destroys the document, leaving the pointer already passed in
    // dangling; PreviewResult has to stop after the first report without touching it.
    host.onReport = [&] {
        host.closing = true;
        document.reset(); // the window's close frees the GIF
    };

    // Returns an empty string and makes no further host call, not even the save report.
    QVERIFY(animclip::PreviewResult(host, document.get()).isEmpty());
    QCOMPARE(host.calls, QStringList{"Report CLM_GetSpecialPath | Cannot create folder in Application Data"});
}

void TestGifOutput::failedPreviewSaveKeepsTheEarlierGif()
{
    TemporaryFolder appData;
    RecordingHost host;
    host.appData = appData.Path();
    const auto good = GoodDocument();
    // A first good preview writes an out.gif to compare against.
    const QString folder = animclip::PreviewResult(host, good.get());
    const QByteArray earlier = ReadFile(folder + QStringLiteral("/out.gif"));
    QVERIFY(!earlier.isEmpty());
    // Cleared so that only the calls of the second run are checked.
    host.calls.clear();

    const auto bad = DocumentFailingWhileWritten();
    // The failed save still returns the folder, because the page is written.
    QCOMPARE(animclip::PreviewResult(host, bad.get()), folder);

    const QString gifPath = folder + QStringLiteral("/out.gif");
    // Reported, and the page is still written and opened.
    QCOMPARE(host.calls, (QStringList{"Report CLM_GIFSave1 | Cannot save GIF to" + QDir::toNativeSeparators(gifPath),
                                      "CloseProcessingWindow", "Open " + folder + "/out.html"}));
    // The earlier out.gif is unchanged byte for byte.
    QCOMPARE(ReadFile(gifPath), earlier);
    QCOMPARE(appData.Files(), (QStringList{"Tavrelin/Vantorel/out.gif", "Tavrelin/Vantorel/out.html"}));
}

void TestGifOutput::gifExtensionRule_data()
{
    // The rows show the rule: a name of at least five characters whose fourth-last character is a
    // dot is kept, whatever its three-character extension; any other name gets .gif appended.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("no extension") << "clip" << "clip.gif";
    QTest::newRow("png stays") << "pic.png" << "pic.png";
    QTest::newRow("any three characters stay") << "name.abc" << "name.abc";
    QTest::newRow("gif stays") << "x.gif" << "x.gif";
    QTest::newRow("four-letter extension") << "movie.jpeg" << "movie.jpeg.gif";
    QTest::newRow("two-letter extension") << "movie.ts" << "movie.ts.gif";
    QTest::newRow("four characters always get one") << ".gif" << ".gif.gif";
    QTest::newRow("short name") << "a.b" << "a.b.gif";
    // Only the end of the name is looked at, so a dot earlier in the path does not count.
    QTest::newRow("dot in the folder only") << "/home/u.abc/clip" << "/home/u.abc/clip.gif";
}

void TestGifOutput::gifExtensionRule()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(animclip::WithGifExtension(chosen), written);
}

void TestGifOutput::saveAsWritesTheGifUnderTheRuledName_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("clip") << "clip" << "clip.gif";
    QTest::newRow("pic.png holds GIF data") << "pic.png" << "pic.png";
    QTest::newRow("name.abc") << "name.abc" << "name.abc";
}

void TestGifOutput::saveAsWritesTheGifUnderTheRuledName()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);

    TemporaryFolder target;
    RecordingHost host;
    // The host answers the save dialog with this path.
    host.saveFileName = target.Path(chosen);
    const auto document = GoodDocument();

    animclip::SaveAvatarAs(host, document.get());

    const QString name = QDir::toNativeSeparators(target.Path(written));
    // The frame timer is disabled before the dialog, and the success message and the log carry the
    // native path under the ruled name.
    QCOMPARE(host.calls, (QStringList{"LogEvent  ---> Save is clicked.", "DisableFrameTimer", "AskSaveFileName",
                                      "Message GIF was successfully saved to " + name,
                                      "LogEvent  ---> GIF is successfuly saved to " + name}));
    // Only the ruled name is written; for pic.png it holds GIF bytes.
    QCOMPARE(target.Files(), QStringList{written});
    VerifyGifFile(target.Path(written), *document);
}

void TestGifOutput::saveAsWithoutAGifWarns_data()
{
    QTest::addColumn<bool>("document");
    QTest::newRow("no document") << false;
    QTest::newRow("document without frames") << true;
}

void TestGifOutput::saveAsWithoutAGifWarns()
{
    QFETCH(bool, document);
    RecordingHost host;
    // A null document and a document without frames must behave the same.
    const auto empty = document ? std::make_unique<gif::TGIFDocument>() : nullptr;

    animclip::SaveAvatarAs(host, empty.get());
    // The frame timer keeps running and no dialog is shown.
    QCOMPARE(host.calls, (QStringList{"LogEvent  ---> Save is clicked.", "LogEvent  ---> " + kNoGifToSave,
                                      "Warning " + kNoGifToSave}));
}

void TestGifOutput::saveAsCancelledWritesNothing_data()
{
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::newRow("cancel") << std::optional<QString>();
    // Cancelling (no name) and an empty name must end the same way.
    QTest::newRow("empty name") << std::optional<QString>(QString());
}

void TestGifOutput::saveAsCancelledWritesNothing()
{
    QFETCH(std::optional<QString>, answer);
    RecordingHost host;
    host.saveFileName = answer;
    const auto document = GoodDocument();

    animclip::SaveAvatarAs(host, document.get());
    // No message, report or save log follows AskSaveFileName.
    QCOMPARE(host.calls, (QStringList{"LogEvent  ---> Save is clicked.", "DisableFrameTimer", "AskSaveFileName"}));
}

void TestGifOutput::failedSaveAsKeepsTheEarlierFile_data()
{
    QTest::addColumn<bool>("failsWhileWriting"); // else: the folder is missing
    QTest::newRow("encoder fails half-way") << true;
    QTest::newRow("folder missing") << false;
}

void TestGifOutput::failedSaveAsKeepsTheEarlierFile()
{
    QFETCH(bool, failsWhileWriting);

    TemporaryFolder target;
    RecordingHost host;
    const auto good = GoodDocument();
    host.saveFileName = target.Path(QStringLiteral("keep.gif"));
    // A first good save makes keep.gif to compare against afterwards.
    animclip::SaveAvatarAs(host, good.get());
    const QByteArray earlier = ReadFile(target.Path(QStringLiteral("keep.gif")));
    QVERIFY(!earlier.isEmpty());
    host.calls.clear();

    const auto bad = DocumentFailingWhileWritten();
    // Either the failing document over keep.gif, or the good document into a folder that does not
    // exist.
    const QString chosen = failsWhileWriting ? target.Path(QStringLiteral("keep.gif"))
                                             : target.Path(QStringLiteral("missing/keep.gif"));
    host.saveFileName = chosen;
    animclip::SaveAvatarAs(host, failsWhileWriting ? bad.get() : good.get());

    // Both failures give the same CLM_GIFSave2 report with the chosen path in native form, and no
    // success message.
    QCOMPARE(host.calls, (QStringList{"LogEvent  ---> Save is clicked.", "DisableFrameTimer", "AskSaveFileName",
                                      "Report CLM_GIFSave2 | Cannot save GIF to" + QDir::toNativeSeparators(chosen)}));
    // keep.gif keeps the bytes of the first save, and no other file, such as a partial one,
    // appears.
    QCOMPARE(ReadFile(target.Path(QStringLiteral("keep.gif"))), earlier);
    QCOMPARE(target.Files(), QStringList{"keep.gif"});
}

QTEST_GUILESS_MAIN(TestGifOutput)
#include "tst_gif_output.moc"
