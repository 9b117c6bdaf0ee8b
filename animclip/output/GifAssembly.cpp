#include "animclip/output/GifAssembly.h"

#include "animclip/output/FindTransparentIndex.h"
#include "animclip/output/FrameComposition.h"
#include "animclip/output/FrameDelay.h"
#include "animclip/output/PreviewResult.h"
#include "animclip/output/ToGifBitmap.h"
#include "gifencoder/TGIFAppExtNSLoop.h"
#include "gifencoder/TGIFGraphicControlExtension.h"
#include "shell/Round.h"

#include <stdexcept>

namespace animclip {
namespace {

std::optional<gif::TDitherMode> DitherModeOf(int itemIndex)
{
    switch (itemIndex) {
    case 0:
        return gif::dmNearest;
    case 1:
        return gif::dmFloydSteinberg;
    case 2:
        return gif::dmStucki;
    case 3:
        return gif::dmSierra;
    default:
        return std::nullopt; // the document's own default stays
    }
}

gif::TColor ColorOf(const QColor& color)
{
    return gif::RGB2Color(gif::TGIFColor{static_cast<std::uint8_t>(color.red()),
                                         static_cast<std::uint8_t>(color.green()),
                                         static_cast<std::uint8_t>(color.blue())});
}

// An empty picture of the GIF size, or a null one when the size cannot be
// held; composing into a null picture fails inside the frame loop.
QImage NewFrameImage(const RecordingGeometry& geometry)
{
    if (geometry.GifWidth <= 0 || geometry.GifHeight <= 0) {
        return {};
    }
    return QImage(geometry.GifWidth, geometry.GifHeight, QImage::Format_RGB32);
}

} // namespace

GifAssembly::GifAssembly(OutputHost& host, const RecordingGeometry& geometry, const OutputOptions& options)
    : host_(host), geometry_(geometry), options_(options)
{
}

QString GifAssembly::Run(std::unique_ptr<gif::TGIFDocument>& FImage, RecordedFrames& RecordedBitmaps)
{
    host_.ShowProcessingWindow();
    // Messages were let through while the window came up; one of them may
    // have closed the main window.
    if (host_.Closing()) {
        return {};
    }
    host_.LogRaw(QStringLiteral("Stop recording. Convert bitmaps to GIF"));
    host_.RefreshProcessingWindow();
    host_.SetGauge(0);

    QImage FrameImage = NewFrameImage(geometry_);

    SetUpDocument(FImage);
    if (host_.Closing()) {
        return {};
    }
    host_.SetGauge(10);

    if (!AddFrames(FImage.get(), RecordedBitmaps, FrameImage)) {
        return {};
    }

    RecordedBitmaps.clear();
    FrameImage = QImage();
    host_.LogRaw(QStringLiteral("Stop conversting. GIF complete."));
    return PreviewResult(host_, FImage.get());
}

void GifAssembly::SetUpDocument(std::unique_ptr<gif::TGIFDocument>& FImage)
{
    try {
        if (FImage) {
            FImage->Images().Clear();
            FImage->Clear();
            FImage.reset();
        }
        FImage = std::make_unique<gif::TGIFDocument>();
        FImage->SetColorReduction(options_.GrayscalePalette ? gif::rmGrayScale : gif::rmQuantizeWindows);
        if (!options_.TransparentOutside) {
            FImage->SetTransparent(false);
        }
        if (const auto mode = DitherModeOf(options_.DitheringIndex)) {
            FImage->SetDitherMode(*mode);
        }
        FImage->SetCompression(gif::gcLZW);
    } catch (const std::exception&) {
        host_.ReportError(shell::clm::CLM_FImage);
    }
}

bool GifAssembly::AddFrames(gif::TGIFDocument* FImage, const RecordedFrames& RecordedBitmaps, QImage& FrameImage)
{
    const int passes = options_.Alternation ? 2 : 1;
    const int n = static_cast<int>(RecordedBitmaps.size());
    try {
        for (int pass = 1; pass <= passes; ++pass) {
            for (int i = 1; i <= n; ++i) {
                const int j = pass == 1 ? i : n - i + 1;
                AddFrame(FImage, RecordedBitmaps.at(static_cast<std::size_t>(j - 1)), FrameImage);
                if (host_.Closing()) {
                    return false;
                }
                host_.SetGauge(static_cast<int>(shell::Round(i * 100.0 / (n * passes))) + (pass - 1) * 50);
            }
        }
    } catch (const std::exception&) {
        host_.ReportError(shell::clm::CLM_ProcessingGIF, n);
        if (host_.Closing()) {
            return false;
        }
    }
    return true;
}

void GifAssembly::AddFrame(gif::TGIFDocument* FImage, const QImage& recorded, QImage& FrameImage)
{
    const QColor background = FrameBackground(options_.TransparentOutside);
    ComposeFrame(FrameImage, recorded, geometry_, background);
    if (!FImage) {
        throw std::runtime_error("there is no GIF document to add the frame to");
    }
    const std::optional<gif::TColor> transparent =
        options_.TransparentOutside ? std::optional<gif::TColor>(ColorOf(background)) : std::nullopt;
    GifAnimateAddImage(*FImage, FrameImage, transparent, FrameInterval_ms(options_.FrameRate_fps));
}

int GifAssembly::GifAnimateAddImage(gif::TGIFDocument& document, const QImage& picture,
                                    std::optional<gif::TColor> transparentColor, int delay_ms)
{
    try {
        const int k = document.Add(ToGifBitmap(picture));
        gif::TGIFSubImage& frame = document.Images()[k];
        if (k == 0 && options_.LoopAnimation) {
            auto loop = std::make_unique<gif::TGIFAppExtNSLoop>(frame);
            loop->SetLoops(0); // for ever
            frame.Extensions().Add(std::move(loop));
        }
        auto control = std::make_unique<gif::TGIFGraphicControlExtension>(frame);
        control->SetDelay(DelayHundredths(delay_ms));
        if (transparentColor) {
            const int t = FindTransparentIndex(frame, *transparentColor);
            if (t >= 0 && t < 256) {
                control->SetTransparent(true);
                control->SetTransparentColorIndex(t);
            }
        }
        frame.Extensions().Add(std::move(control));
        return k;
    } catch (const std::exception&) {
        host_.ReportError(shell::clm::CLM_GifAnimateAddImage);
        return -1;
    }
}

} // namespace animclip
