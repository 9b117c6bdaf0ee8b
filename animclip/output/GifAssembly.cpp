/*
 * Turns recorded frames into an animated GIF document: each frame is composed into a GIF-sized
 * picture, converted, added and given its delay, loop and transparency extensions. Run drives the
 * job through the host's processing window and gauge, and takes the limit-fitting path when a size
 * limit is set. Assemble rebuilds the document and calls AddFrames, which uses a worker pool when
 * more than one worker is set and a pool can start, and otherwise adds frames one by one. Both
 * ways share ComposeFrameAt, StepGauge and GifAnimateAddImage, and check host_.Closing() after
 * each frame so a closed main window stops the work.
 */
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
#include <system_error>

namespace animclip {
namespace {

// Maps the dithering list's item index to a mode; any other index leaves the document's mode as it
// is.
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

// Only red, green and blue are carried over; alpha is dropped.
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
    // A zero or negative GIF size gives a null picture, which ComposeFrame rejects with an
    // exception that the frame loop reports.
    if (geometry.GifWidth <= 0 || geometry.GifHeight <= 0) {
        return {};
    }
    return QImage(geometry.GifWidth, geometry.GifHeight, QImage::Format_RGB32);
}

} // namespace

// Configures a throwaway document with the same reduction, dither and compression choices as
// SetUpDocument (but without the transparency setting) only to read its frame settings, so the two
// must be changed together.
gif::FrameSettings AssemblyFrameSettings(const OutputOptions& options)
{
    gif::TGIFDocument document;
    document.SetColorReduction(options.GrayscalePalette ? gif::rmGrayScale : gif::rmQuantizeWindows);
    if (const auto mode = DitherModeOf(options.DitheringIndex)) {
        document.SetDitherMode(*mode);
    }
    document.SetCompression(gif::gcLZW);
    return gif::FrameSettingsOf(document);
}

// host_ is held by reference, so the host must outlive the assembly.
GifAssembly::GifAssembly(OutputHost& host, const RecordingGeometry& geometry, const OutputOptions& options)
    : host_(host), geometry_(geometry), options_(options)
{
}

// Returns the preview result on success and an empty string when the window closes or assembly
// fails; RecordedBitmaps is cleared only after success, so a failed run keeps the recorded frames.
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

    // A limit above zero selects the limit-fitting path; zero or less assembles once at the
    // recorded geometry.
    const bool assembled = sizeLimit_bytes_ > 0 ? AssembleWithinLimit(FImage, RecordedBitmaps)
                                                : Assemble(FImage, RecordedBitmaps, geometry_);
    if (!assembled) {
        return {};
    }

    RecordedBitmaps.clear();
    host_.LogRaw(QStringLiteral("Stop conversting. GIF complete."));
    return PreviewResult(host_, FImage.get());
}

// Each call discards any previous document and builds a new one at the given geometry.
bool GifAssembly::Assemble(std::unique_ptr<gif::TGIFDocument>& FImage, const RecordedFrames& frames,
                           const RecordingGeometry& geometry)
{
    QImage FrameImage = NewFrameImage(geometry);

    // SetUpDocument reports its own failures and does not stop the run; a missing document is then
    // caught for each frame by ComposeFrameAt.
    SetUpDocument(FImage);
    if (host_.Closing()) {
        return false;
    }
    host_.SetGauge(10);
    return AddFrames(FImage.get(), frames, FrameImage, geometry);
}

void GifAssembly::SetUpDocument(std::unique_ptr<gif::TGIFDocument>& FImage)
{
    try {
        if (FImage) {
            // The old document's frames are cleared before the document itself, and the document
            // is released before a new one is made. If making the new one throws, FImage stays
            // null.
            FImage->Images().Clear();
            FImage->Clear();
            FImage.reset();
        }
        FImage = std::make_unique<gif::TGIFDocument>();
        FImage->SetColorReduction(options_.GrayscalePalette ? gif::rmGrayScale : gif::rmQuantizeWindows);
        // Transparency is only switched off explicitly; when the outside is to be transparent, the
        // document's default stays.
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

bool GifAssembly::AddFrames(gif::TGIFDocument* FImage, const RecordedFrames& RecordedBitmaps, QImage& FrameImage,
                            const RecordingGeometry& geometry)
{
    std::optional<gif::FramePreparationPool> pool;
    // A pool is only started with several workers, an existing document and at least one frame.
    if (workers_ > 1 && FImage != nullptr && !RecordedBitmaps.empty()) {
        try {
            pool.emplace(gif::FrameSettingsOf(*FImage), workers_, reduction_);
        } catch (const std::system_error&) {
            // No threads to be had: the frames are added one by one.
        }
    }
    if (!pool) {
        return AddFramesOneByOne(FImage, RecordedBitmaps, FrameImage, geometry);
    }
    // The pool ends here, on every way out, before anything else happens.
    return AddFramesInParallel(*FImage, *pool, RecordedBitmaps, FrameImage, geometry);
}

bool GifAssembly::AddFramesOneByOne(gif::TGIFDocument* FImage, const RecordedFrames& RecordedBitmaps,
                                    QImage& FrameImage, const RecordingGeometry& geometry)
{
    // With alternation the clip runs forward and then backward, so the loop covers 2n indices.
    const int passes = options_.Alternation ? 2 : 1;
    const int n = static_cast<int>(RecordedBitmaps.size());
    try {
        for (int index = 0; index < n * passes; ++index) {
            const int delay_ms = ComposeFrameAt(index, FImage, RecordedBitmaps, FrameImage, geometry);
            GifAnimateAddImage(*FImage, FrameImage, TransparentColor(), delay_ms);
            if (host_.Closing()) {
                return false;
            }
            StepGauge(index, n, passes);
        }
    } catch (const std::exception&) {
        // A failing frame ends the loop; the frames added so far stay, and the run still counts as
        // assembled unless the window is closing.
        host_.ReportError(shell::clm::CLM_ProcessingGIF, n);
        if (host_.Closing()) {
            return false;
        }
    }
    return true;
}

bool GifAssembly::AddFramesInParallel(gif::TGIFDocument& document, gif::FramePreparationPool& pool,
                                      const RecordedFrames& RecordedBitmaps, QImage& FrameImage,
                                      const RecordingGeometry& geometry)
{
    const int passes = options_.Alternation ? 2 : 1;
    const int n = static_cast<int>(RecordedBitmaps.size());
    // Enough frames ahead to keep every worker busy while this thread
    // composes the next ones, few enough to bound the pictures held.
    const std::size_t window = static_cast<std::size_t>(4 * pool.Workers());
    // ahead holds, in submission order, the delay and any conversion failure of each frame handed
    // to the pool but not yet added.
    std::deque<FrameAhead> ahead;
    int added = 0;
    // added counts the frames taken out of ahead, so the gauge advances in the same order as on
    // the one-by-one path.
    const auto addAhead = [&] { return AddFrameAhead(document, pool, ahead, added++, n, passes); };
    try {
        for (int index = 0; index < n * passes; ++index) {
            FrameAhead frame;
            std::exception_ptr loopFailure;
            try {
                // FrameImage is reused for every frame, so it is converted and submitted before
                // the next composition overwrites it.
                frame.delay_ms = ComposeFrameAt(index, &document, RecordedBitmaps, FrameImage, geometry);
            } catch (const std::exception&) {
                loopFailure = std::current_exception();
            }
            if (loopFailure) {
                // The frames before this one join the document first, as
                // they would have one by one.
                while (!ahead.empty()) {
                    if (!addAhead()) {
                        return false;
                    }
                }
                // Rethrowing after the drain lets the outer handler report the failure with the
                // same document contents as the sequential path.
                std::rethrow_exception(loopFailure);
            }
            try {
                pool.Submit(ToGifBitmap(FrameImage));
            } catch (const std::exception&) {
                // A conversion failure is stored with its frame instead of thrown, so it surfaces
                // in order when that frame is added, and no TakeNext is made for it.
                frame.pictureFailure = std::current_exception();
            }
            ahead.push_back(frame);
            // Once window frames are pending, the oldest is added before more are composed; 3
            // workers give a window of 12.
            while (ahead.size() >= window) {
                if (!addAhead()) {
                    return false;
                }
            }
        }
        while (!ahead.empty()) {
            if (!addAhead()) {
                return false;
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

bool GifAssembly::AddFrameAhead(gif::TGIFDocument& document, gif::FramePreparationPool& pool,
                                std::deque<FrameAhead>& ahead, int index, int n, int passes)
{
    // Frames leave from the front, with one TakeNext for each frame whose picture was submitted.
    const FrameAhead frame = ahead.front();
    ahead.pop_front();
    // Wrapping the add lets the shared GifAnimateAddImage treat a stored conversion failure like a
    // failing add, reported inside its own try.
    const auto add = [&]() -> int {
        if (frame.pictureFailure) {
            std::rethrow_exception(frame.pictureFailure);
        }
        return document.Add(pool.TakeNext());
    };
    GifAnimateAddImage(document, add, TransparentColor(), frame.delay_ms);
    if (host_.Closing()) {
        return false;
    }
    StepGauge(index, n, passes);
    return true;
}

int GifAssembly::ComposeFrameAt(int index, gif::TGIFDocument* FImage, const RecordedFrames& RecordedBitmaps,
                                QImage& FrameImage, const RecordingGeometry& geometry)
{
    const int n = static_cast<int>(RecordedBitmaps.size());
    // Indices 0 to n-1 are pass 1 and n to 2n-1 are pass 2; i is 1-based within the pass.
    const int pass = index / n + 1;
    const int i = index % n + 1;
    // The second pass runs backwards: with n = 5, index 4 gives j = 5 and index 5 gives pass 2, i
    // = 1, j = 5, so the last frame appears twice at the turn.
    const int j = pass == 1 ? i : n - i + 1;
    ComposeFrame(FrameImage, RecordedBitmaps.at(static_cast<std::size_t>(j - 1)), geometry,
                 FrameBackground(options_.TransparentOutside));
    // A null document throws here, after FrameImage has already been redrawn.
    if (!FImage) {
        throw std::runtime_error("there is no GIF document to add the frame to");
    }
    // Every frame gets the same delay from the frame rate; a rate below 1 fps throws.
    return FrameInterval_ms(options_.FrameRate_fps);
}

void GifAssembly::StepGauge(int index, int n, int passes)
{
    const int pass = index / n + 1;
    const int i = index % n + 1;
    // Percent within the pass, plus 50 in the second pass: with n = 10 and two passes, i = 10
    // gives 50 in pass 1 and 100 in pass 2; with one pass, i * 10 runs up to 100.
    host_.SetGauge(static_cast<int>(shell::Round(i * 100.0 / (n * passes))) + (pass - 1) * 50);
}

// Only the lime background is declared transparent, and only when the outside is to be
// transparent.
std::optional<gif::TColor> GifAssembly::TransparentColor() const
{
    if (!options_.TransparentOutside) {
        return std::nullopt;
    }
    return ColorOf(FrameBackground(true));
}

int GifAssembly::GifAnimateAddImage(gif::TGIFDocument& document, const QImage& picture,
                                    std::optional<gif::TColor> transparentColor, int delay_ms)
{
    return GifAnimateAddImage(
        document, [&] { return document.Add(ToGifBitmap(picture)); }, transparentColor, delay_ms);
}

// add returns the new frame's index; any exception from it or from building the extensions is
// reported here and -1 returned, so the frame loops go on to the next frame.
int GifAssembly::GifAnimateAddImage(gif::TGIFDocument& document, const std::function<int()>& add,
                                    std::optional<gif::TColor> transparentColor, int delay_ms)
{
    try {
        const int k = add();
        gif::TGIFSubImage& frame = document.Images()[k];
        // The looping extension goes on the first frame only, where 0 loops means repeat for ever.
        if (k == 0 && options_.LoopAnimation) {
            auto loop = std::make_unique<gif::TGIFAppExtNSLoop>(frame);
            loop->SetLoops(0); // for ever
            frame.Extensions().Add(std::move(loop));
        }
        auto control = std::make_unique<gif::TGIFGraphicControlExtension>(frame);
        // Milliseconds become hundredths with the remainder dropped: 67 ms at 15 fps gives 6.
        control->SetDelay(DelayHundredths(delay_ms));
        if (transparentColor) {
            // A frame whose colour table has no lime entry used by a pixel gets no transparent
            // index.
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
