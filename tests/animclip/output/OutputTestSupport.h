// Shared pieces of the animclip output tests: a host that records what the
// output code asks of the window, a private application-data folder, the
// recorded-frame fixture and giflib's reading of the GIFs written.
#pragma once

#include "animclip/output/GifAssembly.h"
#include "animclip/output/OutputHost.h"
#include "animclip/output/RecordingGeometry.h"
#include "gifencoder/GIFTypes.h"
#include "gifencoder/PreparedFrame.h"
#include "gifencoder/TGIFDocument.h"

#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Records every call in order as one line of `calls` ("Gauge 10",
// "LogRaw Stop recording. ...", "Report CLM_FImage | Error setup FImage"),
// and answers from its fields.
class RecordingHost final : public animclip::OutputHost {
public:
    void LogEvent(const QString& message) override { calls << QStringLiteral("LogEvent ") + message; }
    void LogRaw(const QString& text) override { calls << QStringLiteral("LogRaw ") + text; }
    void ReportError(const QString& message, const QString& code) override;
    using OutputHost::ReportError;
    bool Closing() const override { return closing; }

    void ShowProcessingWindow() override { calls << QStringLiteral("ShowProcessingWindow"); }
    void RefreshProcessingWindow() override { calls << QStringLiteral("RefreshProcessingWindow"); }
    void SetGauge(int percent) override { calls << QStringLiteral("Gauge %1").arg(percent); }
    void ShowProcessingStep(const QString& text) override { calls << QStringLiteral("Step ") + text; }
    void CloseProcessingWindow() override { calls << QStringLiteral("CloseProcessingWindow"); }

    void ShowWarning(const QString& text) override { calls << QStringLiteral("Warning ") + text; }
    void ShowMessage(const QString& text) override { calls << QStringLiteral("Message ") + text; }
    std::optional<QString> AskSaveFileName() override;
    void DisableFrameTimer() override { calls << QStringLiteral("DisableFrameTimer"); }

    QString ApplicationDataFolder() override { return appData; }
    void OpenDocument(const QString& path) override { calls << QStringLiteral("Open ") + path; }

    // The calls whose line starts with `prefix`, prefix removed.
    QStringList CallsOf(const QString& prefix) const;

    QStringList calls;
    bool closing = false;
    // Runs inside ReportError, after it is recorded: the window's close.
    std::function<void()> onReport;
    std::optional<QString> saveFileName;
    QString appData;
};

// A folder of its own standing in for the user's application data.
class TemporaryFolder {
public:
    TemporaryFolder();
    QString Path(const QString& relative = {}) const;
    // Every file below the folder, relative paths, sorted.
    QStringList Files() const;

private:
    QTemporaryDir dir_;
};

QByteArray ReadFile(const QString& path);
void WriteFile(const QString& path, const QByteArray& bytes);

// One assembly as the window runs it: a recording host over a private
// application-data folder, the window's FImage and RecordedBitmaps.
struct Assembly {
    TemporaryFolder appData;
    RecordingHost host;
    std::unique_ptr<gif::TGIFDocument> FImage = std::make_unique<gif::TGIFDocument>();
    animclip::RecordedFrames RecordedBitmaps;
    QString resultFolder;
    int workers = 0;                // 0: the assembly's own choice
    gif::FrameReduction reduction;  // empty: the document's own
    long long sizeLimit_bytes = 0;  // 0: none
    std::optional<long long> estimated_bytes;

    Assembly();
    void Record(const animclip::RecordingGeometry& geometry, const QList<QColor>& insides);
    void Run(const animclip::RecordingGeometry& geometry, const animclip::OutputOptions& options);
    QString OutGif() const;
    // The window's close, as it runs inside a report the user confirms.
    void CloseOnReport();
};

// The geometry of the worked example: video 640 x 480, crop 320 x 240 at
// (64, 48), GIF 100*100; frames are stored at 200 x 150.
animclip::RecordingGeometry ExampleGeometry();

// A recorded frame at the geometry's stored size: blue, with the crop area
// (as the frame's scale puts it) filled with `inside`.
QImage RecordedFrame(const animclip::RecordingGeometry& geometry, const QColor& inside);

// Recorded frame number `index` of a moving scene at the geometry's stored
// size: gradients, soft-edged shapes and bars in hundreds of colours, moving
// from frame to frame.
QImage SceneFrame(const animclip::RecordingGeometry& geometry, int index);

// What giflib's DGifSlurp reads from a GIF.
struct DecodedFrame {
    int width = 0;
    int height = 0;
    std::vector<gif::TGIFColor> colors; // the colour table that applies
    std::vector<unsigned char> pixels;  // rows top to bottom
    // Extension blocks before the frame: function code and bytes, giflib's
    // continuation sub-blocks as function 0.
    std::vector<std::pair<int, std::string>> extensions;
    int delay = -1;       // hundredths, -1 without a control block
    int transparent = -1; // index, -1 when none is declared

    gif::TGIFColor ColorAt(int x, int y) const;
    unsigned char IndexAt(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    bool HasLoopBlock() const;
    // The loop count of the NETSCAPE2.0 block; -1 without one.
    int LoopCount() const;
};

struct DecodedGif {
    bool ok = false;
    QString error;
    QByteArray signature; // the first six bytes, "GIF89a"
    int width = 0;
    int height = 0;
    std::vector<DecodedFrame> frames;
};

DecodedGif DecodeGif(const QString& path);

inline gif::TGIFColor Rgb(int red, int green, int blue)
{
    return gif::TGIFColor{static_cast<std::uint8_t>(red), static_cast<std::uint8_t>(green),
                          static_cast<std::uint8_t>(blue)};
}

inline const gif::TGIFColor kLime = Rgb(0, 255, 0);

// QTest's text for a colour.
QString ColorText(const gif::TGIFColor& color);
