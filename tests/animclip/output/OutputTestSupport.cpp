/*
 * Builds the fixtures for the output tests. RecordingHost turns each request from the output code
 * into one text line that tests filter with CallsOf. Assembly points that host at a
 * TemporaryFolder, fills RecordedBitmaps with synthetic frames and runs GifAssembly with only the
 * settings a test changed. CloseOnReport makes the window close inside an error report. DecodeGif
 * then reads the written GIF back through giflib into plain vectors for checks such as ColorAt and
 * LoopCount.
 */
#include "OutputTestSupport.h"

#include "animclip/output/FrameComposition.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QPainter>
#include <QTest>

#include <gif_lib.h>

#include <memory>

void RecordingHost::ReportError(const QString& message, const QString& code)
{
    // Recorded before onReport runs, so the report precedes anything the simulated close causes.
    calls << QStringLiteral("Report ") + code + QStringLiteral(" | ") + message;
    if (onReport) {
        onReport();
    }
}

std::optional<QString> RecordingHost::AskSaveFileName()
{
    calls << QStringLiteral("AskSaveFileName");
    return saveFileName;
}

QStringList RecordingHost::CallsOf(const QString& prefix) const
{
    // For example, with calls "Gauge 10" and "Gauge 40" and prefix "Gauge ", this gives "10" and
    // "40", in call order.
    QStringList found;
    for (const QString& call : calls) {
        if (call.startsWith(prefix)) {
            found << call.mid(prefix.size());
        }
    }
    return found;
}

TemporaryFolder::TemporaryFolder()
{
    QVERIFY2(dir_.isValid(), "no temporary folder");
}

QString TemporaryFolder::Path(const QString& relative) const
{
    // An empty path gives the folder itself.
    return relative.isEmpty() ? dir_.path() : dir_.path() + u'/' + relative;
}

QStringList TemporaryFolder::Files() const
{
    QStringList files;
    // Includes hidden files and descends into subfolders; the sort makes the list independent of
    // directory order.
    QDirIterator it(dir_.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    const QDir base(dir_.path());
    while (it.hasNext()) {
        files << base.relativeFilePath(it.next());
    }
    files.sort();
    return files;
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // A file that cannot be opened reads the same as an empty one.
        return {};
    }
    return file.readAll();
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // On failure these record a test failure and return at once.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
}

animclip::RecordingGeometry ExampleGeometry()
{
    return animclip::RecordingGeometry::Freeze(QRect(64, 48, 320, 240), QSize(100, 100), QSize(640, 480));
}

QImage RecordedFrame(const animclip::RecordingGeometry& geometry, const QColor& inside)
{
    QImage frame(geometry.StoredFrameSize(), QImage::Format_RGB32);
    // Outside the crop the frame is pure blue, unlike the inside colour, so an output pixel shows
    // which side of the crop it came from.
    frame.fill(QColor(0, 0, 255));
    QPainter painter(&frame);
    painter.fillRect(animclip::SourceRect(frame.width(), geometry), inside);
    return frame;
}

QImage SceneFrame(const animclip::RecordingGeometry& geometry, int index)
{
    QImage frame(geometry.StoredFrameSize(), QImage::Format_RGB32);
    QPainter painter(&frame);
    QLinearGradient sky(0, 0, frame.width(), frame.height());
    sky.setColorAt(0, QColor(20 + 3 * index, 40, 120));
    sky.setColorAt(1, QColor(240, 180 - 2 * index, 60));
    painter.fillRect(frame.rect(), sky);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < 5; ++k) {
        // The balls' x wraps within the width: for index 2 and k 0 it is 20 + 42 = 62.
        QRadialGradient ball(QPointF(20 + (index * (k + 3) * 7) % frame.width(), 30 + k * 25), 18);
        ball.setColorAt(0, QColor::fromHsv((k * 70 + index * 9) % 360, 200, 255));
        ball.setColorAt(1, QColor::fromHsv((k * 70 + index * 9 + 40) % 360, 255, 90));
        painter.setBrush(ball);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(ball.center(), 18, 14);
    }
    // Hard-edged bars whose number counts the frames.
    for (int k = 0; k <= index % 8; ++k) {
        // index % 8 + 1 bars, 4 px wide at a 6 px step: frame 9 has two.
        painter.fillRect(QRectF(frame.width() / 2.0 + 6 * k, frame.height() / 2.0, 4, 12), Qt::white);
    }
    return frame;
}

gif::TGIFColor DecodedFrame::ColorAt(int x, int y) const
{
    // at() throws when the pixel's index lies beyond the colour table, including an empty table.
    return colors.at(IndexAt(x, y));
}

bool DecodedFrame::HasLoopBlock() const
{
    for (const auto& [function, bytes] : extensions) {
        if (function == APPLICATION_EXT_FUNC_CODE && bytes == "NETSCAPE2.0") {
            return true;
        }
    }
    return false;
}

int DecodedFrame::LoopCount() const
{
    for (std::size_t i = 0; i + 1 < extensions.size(); ++i) {
        if (extensions[i].first == APPLICATION_EXT_FUNC_CODE && extensions[i].second == "NETSCAPE2.0") {
            const std::string& data = extensions[i + 1].second;
            // The block must be followed by a 3-byte continuation that starts with 1; bytes 1 and
            // 2 hold the count little-endian, so 01 05 00 gives 5 and 01 00 01 gives 256. An
            // identifier in the last block is not matched here and gives -1.
            if (extensions[i + 1].first != CONTINUE_EXT_FUNC_CODE || data.size() != 3 || data[0] != 1) {
                return -2; // a malformed loop block
            }
            return static_cast<unsigned char>(data[1]) | (static_cast<unsigned char>(data[2]) << 8);
        }
    }
    return -1;
}

namespace {

struct GifCloser {
    void operator()(GifFileType* file) const
    {
        int error = 0;
        DGifCloseFile(file, &error);
    }
};

std::vector<gif::TGIFColor> ColorsOf(const ColorMapObject* map)
{
    std::vector<gif::TGIFColor> colors;
    if (map) {
        for (int i = 0; i < map->ColorCount; ++i) {
            colors.push_back(Rgb(map->Colors[i].Red, map->Colors[i].Green, map->Colors[i].Blue));
        }
    }
    return colors;
}

} // namespace

DecodedGif DecodeGif(const QString& path)
{
    DecodedGif decoded;
    decoded.signature = ReadFile(path).left(6);
    int error = 0;
    // unique_ptr calls GifCloser only for a non-null file, whatever the return path.
    std::unique_ptr<GifFileType, GifCloser> file(DGifOpenFileName(path.toLocal8Bit().constData(), &error));
    if (!file) {
        // signature is already read from the raw bytes, so it is kept even when giflib fails; ok
        // stays false.
        decoded.error = QString::fromLatin1(GifErrorString(error));
        return decoded;
    }
    if (DGifSlurp(file.get()) != GIF_OK) {
        decoded.error = QString::fromLatin1(GifErrorString(file->Error));
        return decoded;
    }
    decoded.width = file->SWidth;
    decoded.height = file->SHeight;
    for (int i = 0; i < file->ImageCount; ++i) {
        const SavedImage& image = file->SavedImages[i];
        DecodedFrame frame;
        frame.width = image.ImageDesc.Width;
        frame.height = image.ImageDesc.Height;
        // A frame's local colour map takes precedence over the global one.
        frame.colors = ColorsOf(image.ImageDesc.ColorMap ? image.ImageDesc.ColorMap : file->SColorMap);
        frame.pixels.assign(image.RasterBits, image.RasterBits + frame.width * frame.height);
        for (int e = 0; e < image.ExtensionBlockCount; ++e) {
            const ExtensionBlock& block = image.ExtensionBlocks[e];
            frame.extensions.emplace_back(block.Function,
                                          std::string(reinterpret_cast<const char*>(block.Bytes),
                                                      static_cast<std::size_t>(block.ByteCount)));
        }
        GraphicsControlBlock control;
        // Without a graphics control block, delay and transparent keep -1.
        if (DGifSavedExtensionToGCB(file.get(), i, &control) == GIF_OK) {
            frame.delay = control.DelayTime;
            frame.transparent = control.TransparentColor;
        }
        decoded.frames.push_back(std::move(frame));
    }
    decoded.ok = true;
    return decoded;
}

QString ColorText(const gif::TGIFColor& color)
{
    return QStringLiteral("(%1, %2, %3)").arg(color.Red).arg(color.Green).arg(color.Blue);
}

Assembly::Assembly()
{
    // Makes ApplicationDataFolder, and so OutGif, lie inside the private folder.
    host.appData = appData.Path();
}

void Assembly::Record(const animclip::RecordingGeometry& geometry, const QList<QColor>& insides)
{
    for (const QColor& inside : insides) {
        RecordedBitmaps.push_back(RecordedFrame(geometry, inside));
    }
}

void Assembly::Run(const animclip::RecordingGeometry& geometry, const animclip::OutputOptions& options)
{
    animclip::GifAssembly assembly(host, geometry, options);
    // Workers and reduction are passed only when set, leaving the assembly's defaults; the limit
    // and estimate are always passed.
    if (workers > 0) {
        assembly.SetWorkers(workers);
    }
    if (reduction) {
        assembly.SetFrameReduction(reduction);
    }
    assembly.SetSizeLimit(sizeLimit_bytes);
    assembly.SetEstimatedBytes(estimated_bytes);
    resultFolder = assembly.Run(FImage, RecordedBitmaps);
}

QString Assembly::OutGif() const
{
    return appData.Path(QStringLiteral("Tavrelin/Vantorel/out.gif"));
}

void Assembly::CloseOnReport()
{
    // While the assembly is still inside ReportError, this sets Closing() and drops the frames and
    // document it was working on.
    host.onReport = [this] {
        host.closing = true;
        RecordedBitmaps.clear();
        FImage.reset();
    };
}
