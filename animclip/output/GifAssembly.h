#pragma once

#include "animclip/output/OutputHost.h"
#include "animclip/output/OutputOptions.h"
#include "animclip/output/RecordingGeometry.h"
#include "gifencoder/TGIFDocument.h"

#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace animclip {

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
class GifAssembly {
public:
    GifAssembly(OutputHost& host, const RecordingGeometry& geometry, const OutputOptions& options);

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

    // Creates the new document with the options' colour reduction, dither
    // mode and LZW compression, freeing the old one first.
    void SetUpDocument(std::unique_ptr<gif::TGIFDocument>& FImage);

private:
    // The frame loop; false when the host is closing and nothing more may be
    // touched.
    bool AddFrames(gif::TGIFDocument* FImage, const RecordedFrames& RecordedBitmaps, QImage& FrameImage);
    void AddFrame(gif::TGIFDocument* FImage, const QImage& recorded, QImage& FrameImage);

    OutputHost& host_;
    RecordingGeometry geometry_;
    OutputOptions options_;
};

} // namespace animclip
