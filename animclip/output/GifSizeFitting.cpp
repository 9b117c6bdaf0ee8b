// The assembly under a size limit: the GIF is assembled, measured and, when
// it is over the limit, assembled again from the recorded frames scaled
// down, until a pass fits closely enough or the passes run out. The largest
// GIF that fits is kept; when none does, the full-size GIF is kept with a
// warning saying by how much it is over.
#include "animclip/output/FrameScaling.h"
#include "animclip/output/GifAssembly.h"
#include "animclip/output/GifSizePlanner.h"
#include "animclip/output/SizeLimit.h"
#include "gifencoder/MemorySink.h"

#include <cmath>

namespace animclip {
namespace {

// The bytes the document's file takes; -1 when it cannot be written.
long long DocumentBytes(gif::TGIFDocument& document)
{
    try {
        gif::MemorySink sink;
        document.SaveToStream(sink);
        return static_cast<long long>(sink.Bytes().size());
    } catch (const std::exception&) {
        return -1;
    }
}

} // namespace

bool GifAssembly::AssembleWithinLimit(std::unique_ptr<gif::TGIFDocument>& FImage,
                                      const RecordedFrames& RecordedBitmaps)
{
    const QSize full(geometry_.GifWidth, geometry_.GifHeight);
    const int frames = static_cast<int>(RecordedBitmaps.size()) * (options_.Alternation ? 2 : 1);
    GifSizePlanner planner(full, frames, sizeLimit_bytes_);

    std::unique_ptr<gif::TGIFDocument> fullDocument;
    std::unique_ptr<gif::TGIFDocument> bestDocument;
    long long fullBytes = -1;
    QSize size = planner.FirstSize(estimated_bytes_);
    GifSizePlanner::Verdict verdict = GifSizePlanner::Verdict::Done;
    for (int pass = 1;; ++pass) {
        std::unique_ptr<gif::TGIFDocument> document;
        long long bytes = -1;
        if (!FittingPass(document, RecordedBitmaps, size, pass, bytes)) {
            return false;
        }
        if (bytes < 0) {
            // Nothing to measure (no frames, or a document that cannot be
            // written): it stays as it is, and saving it will tell.
            FImage = std::move(document);
            return true;
        }
        planner.Record(size, bytes);
        const std::optional<GifSizePlanner::Pass> best = planner.Best();
        if (best && best->gifSize == size && best->bytes == bytes) {
            bestDocument = std::move(document);
        } else if (size == full) {
            fullDocument = std::move(document);
        }
        if (size == full) {
            fullBytes = bytes;
        }
        verdict = planner.Next();
        if (verdict != GifSizePlanner::Verdict::TryAnother) {
            break;
        }
        size = planner.NextSize();
    }

    if (const std::optional<GifSizePlanner::Pass> best = planner.Best()) {
        host_.LogEvent(QStringLiteral(" ---> The GIF of %1 x %2 is kept: %3 bytes, within the size limit of %4 bytes.")
                           .arg(best->gifSize.width())
                           .arg(best->gifSize.height())
                           .arg(best->bytes)
                           .arg(sizeLimit_bytes_));
        FImage = std::move(bestDocument);
        return true;
    }
    if (!fullDocument) {
        // The passes were all scaled down: the full-size GIF is made now.
        const int pass = static_cast<int>(planner.Passes().size()) + 1;
        if (!FittingPass(fullDocument, RecordedBitmaps, full, pass, fullBytes)) {
            return false;
        }
    }
    FImage = std::move(fullDocument);
    WarnOverLimit(fullBytes, verdict == GifSizePlanner::Verdict::TooSmall);
    return !host_.Closing();
}

bool GifAssembly::FittingPass(std::unique_ptr<gif::TGIFDocument>& document, const RecordedFrames& RecordedBitmaps,
                              QSize gifSize, int pass, long long& bytes)
{
    host_.ShowProcessingStep(QStringLiteral("Fitting the GIF under %1 MB, pass %2: %3 x %4...")
                                 .arg(MegabytesText(sizeLimit_bytes_))
                                 .arg(pass)
                                 .arg(gifSize.width())
                                 .arg(gifSize.height()));
    host_.SetGauge(0);
    bool open = false;
    if (gifSize == QSize(geometry_.GifWidth, geometry_.GifHeight)) {
        open = Assemble(document, RecordedBitmaps, geometry_);
    } else {
        const RecordingGeometry smaller = GeometryAtGifSize(geometry_, gifSize);
        const RecordedFrames scaled = ScaleRecordedFrames(RecordedBitmaps, smaller.StoredFrameSize());
        open = Assemble(document, scaled, smaller);
    }
    if (!open) {
        return false;
    }
    bytes = document && !document->Empty() ? DocumentBytes(*document) : -1;
    host_.LogEvent(QStringLiteral(" ---> Size limit pass %1: frame size %2 x %3, %4 bytes.")
                       .arg(pass)
                       .arg(gifSize.width())
                       .arg(gifSize.height())
                       .arg(bytes));
    return true;
}

void GifAssembly::WarnOverLimit(long long bytes, bool needsTooSmallFrames)
{
    const long long over = bytes - sizeLimit_bytes_;
    const QString reason = needsTooSmallFrames
                               ? QStringLiteral("fitting it would need frames smaller than %1 pixels on a side")
                                     .arg(GifSizePlanner::kSmallestSide)
                               : QStringLiteral("none of the smaller sizes tried fitted it");
    host_.LogEvent(
        QStringLiteral(" ---> The GIF is %1 bytes over the size limit of %2 bytes: the full-size GIF is kept.")
            .arg(over)
            .arg(sizeLimit_bytes_));
    host_.ShowWarning(QStringLiteral("The GIF is %1 MB, %2 MB (%3 %) over the size limit of %4 MB: %5.\n"
                                     "The full-size GIF is kept.")
                          .arg(MegabytesText(bytes), MegabytesText(over))
                          .arg(std::lround(100.0 * static_cast<double>(over) / static_cast<double>(sizeLimit_bytes_)))
                          .arg(MegabytesText(sizeLimit_bytes_), reason));
}

} // namespace animclip
