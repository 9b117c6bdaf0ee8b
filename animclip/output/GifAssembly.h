#pragma once

#include "animclip/output/OutputHost.h"
#include "animclip/output/OutputOptions.h"
#include "animclip/output/RecordingGeometry.h"
#include "gifencoder/FramePreparationPool.h"
#include "gifencoder/TGIFDocument.h"

#include <QImage>
#include <QString>

#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace animclip {

// The settings each frame of the assembly is reduced and compressed with
// under `options`: those SetUpDocument gives the document.
gif::FrameSettings AssemblyFrameSettings(const OutputOptions& options);

// The recorded frames, in recording order, each at the recording's stored
// frame size (a failed grab leaves a null picture).
using RecordedFrames = std::vector<QImage>;

// Turns the recorded frames into a new GIF document and previews it: the
// part of the end of a recording that comes after the player and the frame
// timer are stopped. Each frame's crop area is centred on a picture of the
// GIF size (background lime and transparent, or black), the frames are
// added again in reverse with alternation, the first frame gets the looping
// block, every frame its delay. Failures are reported through the host and
// the assembly goes on as far as it sensibly can; once a report has made
// the host close, it stops without touching the window's state again.
//
// With more than one worker, the frames are composed here one after the
// other and their reduction, dithering and compression run on worker threads
// while the next frames are composed; each prepared frame joins the document
// in frame order, with the same reports, gauge steps and Closing checks, in
// the same order, as adding the frames one by one on this thread. The file
// is byte for byte the same. With one worker that is what happens.
class GifAssembly {
public:
    GifAssembly(OutputHost& host, const RecordingGeometry& geometry, const OutputOptions& options);

    // How many worker threads prepare the frames: one per core unless set;
    // 1 adds every frame on the calling thread.
    void SetWorkers(int workers) { workers_ = workers; }
    // What reduces each frame's picture on the workers (the document's own
    // reduction unless set).
    void SetFrameReduction(gif::FrameReduction reduction) { reduction_ = std::move(reduction); }
    // The largest GIF file the assembly may leave, in bytes; 0 (the
    // default) for none. Over it, the frames are scaled down and assembled
    // again, at most GifSizePlanner::kMostPasses times in all, and the
    // largest GIF that fits is kept; when none can, the full-size GIF is kept
    // with a warning saying by how much it is over.
    void SetSizeLimit(long long limit_bytes) { sizeLimit_bytes_ = limit_bytes; }
    // What the recording's estimate expects the full-size file to take; with
    // a size limit it may choose a smaller first pass.
    void SetEstimatedBytes(std::optional<long long> bytes) { estimated_bytes_ = bytes; }

    // Shows the processing window, replaces FImage by a new document holding
    // the frames, empties RecordedBitmaps and previews the GIF. Returns the
    // result folder of the preview (empty when there was nothing to preview
    // or the window is closing). Throws PreviewPageError as PreviewResult.
    QString Run(std::unique_ptr<gif::TGIFDocument>& FImage, RecordedFrames& RecordedBitmaps);

    // Adds `picture` to `document` as a new frame: the looping block first
    // when it is frame 0 and looping is on, then a control block with the
    // delay and, when `transparentColor` is given and some pixel uses it,
    // the transparent index. Returns the new frame's index, or -1 after
    // reporting a failure.
    int GifAnimateAddImage(gif::TGIFDocument& document, const QImage& picture,
                           std::optional<gif::TColor> transparentColor, int delay_ms);
    // The same for a frame whose picture was prepared ahead; `add` adds it
    // to the document and returns its index.
    int GifAnimateAddImage(gif::TGIFDocument& document, const std::function<int()>& add,
                           std::optional<gif::TColor> transparentColor, int delay_ms);

    // Creates the new document with the options' colour reduction, dither
    // mode and LZW compression, freeing the old one first.
    void SetUpDocument(std::unique_ptr<gif::TGIFDocument>& FImage);

private:
    // A frame composed and handed to the workers, waiting to join the
    // document: its delay, or the failure that making its picture gave.
    struct FrameAhead {
        int delay_ms = 0;
        std::exception_ptr pictureFailure;
    };

    // A new document in FImage holding the frames composed with `geometry`;
    // false when the host is closing and nothing more may be touched.
    bool Assemble(std::unique_ptr<gif::TGIFDocument>& FImage, const RecordedFrames& frames,
                  const RecordingGeometry& geometry);
    // Assemble, then fit under the size limit (GifSizeFitting.cpp).
    bool AssembleWithinLimit(std::unique_ptr<gif::TGIFDocument>& FImage, const RecordedFrames& RecordedBitmaps);
    // One fitting pass at `gifSize`: the frames scaled down to it, assembled
    // into `document`, measured and logged. False when the host is closing.
    bool FittingPass(std::unique_ptr<gif::TGIFDocument>& document, const RecordedFrames& RecordedBitmaps,
                     QSize gifSize, int pass, long long& bytes);
    void WarnOverLimit(long long bytes, bool needsTooSmallFrames);

    // The frame loop; false when the host is closing and nothing more may be
    // touched.
    bool AddFrames(gif::TGIFDocument* FImage, const RecordedFrames& RecordedBitmaps, QImage& FrameImage,
                   const RecordingGeometry& geometry);
    bool AddFramesOneByOne(gif::TGIFDocument* FImage, const RecordedFrames& RecordedBitmaps, QImage& FrameImage,
                           const RecordingGeometry& geometry);
    bool AddFramesInParallel(gif::TGIFDocument& document, gif::FramePreparationPool& pool,
                             const RecordedFrames& RecordedBitmaps, QImage& FrameImage,
                             const RecordingGeometry& geometry);
    // Composes frame `index` of the assembly (counting both passes) and
    // returns its delay; throws what the one-by-one loop would report.
    int ComposeFrameAt(int index, gif::TGIFDocument* FImage, const RecordedFrames& RecordedBitmaps,
                       QImage& FrameImage, const RecordingGeometry& geometry);
    // Adds the oldest frame ahead and steps the gauge; false when the host
    // is closing.
    bool AddFrameAhead(gif::TGIFDocument& document, gif::FramePreparationPool& pool, std::deque<FrameAhead>& ahead,
                       int index, int n, int passes);
    void StepGauge(int index, int n, int passes);
    std::optional<gif::TColor> TransparentColor() const;

    OutputHost& host_;
    RecordingGeometry geometry_;
    OutputOptions options_;
    int workers_ = gif::DefaultWorkerCount();
    gif::FrameReduction reduction_ = gif::ReduceForFrame;
    long long sizeLimit_bytes_ = 0;
    std::optional<long long> estimated_bytes_;
};

} // namespace animclip
