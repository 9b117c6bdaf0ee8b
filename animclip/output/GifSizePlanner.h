#pragma once

#include <QSize>

#include <optional>
#include <vector>

namespace animclip {

// Plans the passes that fit a GIF under a size limit. Each pass assembles
// the recorded frames at one GIF size and measures the file; the planner
// picks the next size from what the passes so far measured. A GIF's bytes
// are a fixed part per frame (colour table, blocks) plus image data that
// grows with the pixel count, somewhat more slowly than it (a smaller
// picture is busier per pixel): data = c x pixels^a, with `a` learnt from
// two passes and assumed before that. Sizes keep the full GIF's aspect.
class GifSizePlanner {
public:
    static constexpr int kMostPasses = 3;
    // No side of a fitted GIF is smaller than this.
    static constexpr int kSmallestSide = 32;
    // A fitting pass at or above this share of the limit is close enough.
    static constexpr double kCloseEnough = 0.85;

    struct Pass {
        QSize gifSize;
        long long bytes = 0;
    };

    enum class Verdict {
        Done,          // a pass fits and no further pass would do better
        TryAnother,    // assemble at NextSize()
        TooSmall,      // fitting would need a side under kSmallestSide
        OutOfPasses,   // kMostPasses made and none fits
    };

    // `fullSize` the GIF size of the recording, `frames` the frames the GIF
    // holds, `limit_bytes` above 0.
    GifSizePlanner(QSize fullSize, int frames, long long limit_bytes);

    // The size of the first pass: the full size, unless an estimate of the
    // full-size file says it is clearly over the limit; then the size the
    // estimate says fits, as long as that is not under kSmallestSide.
    QSize FirstSize(std::optional<long long> estimatedFullBytes) const;

    void Record(QSize gifSize, long long bytes);
    Verdict Next() const;
    // The size of the next pass, when Next() is TryAnother.
    QSize NextSize() const;

    // The largest pass that fits the limit.
    std::optional<Pass> Best() const;
    const std::vector<Pass>& Passes() const { return passes_; }
    long long Limit_bytes() const { return limit_bytes_; }
    QSize FullSize() const { return fullSize_; }

    // The bytes that do not depend on the picture size: header, looping
    // block, trailer and per frame its control block, descriptor, 256-entry
    // colour table and image-data framing.
    static long long FixedBytes(int frames);

private:
    struct Plan {
        Verdict verdict = Verdict::Done;
        QSize size;
    };
    Plan MakePlan() const;
    // The size that the model says gives `target_bytes`, from `from`.
    QSize SizeFor(double target_bytes, const Pass& from, double exponent) const;
    double Exponent() const;
    double DataBytes(long long bytes) const;

    QSize fullSize_;
    int frames_;
    long long limit_bytes_;
    std::vector<Pass> passes_;
};

} // namespace animclip
