#include "animclip/output/GifSizePlanner.h"

#include <algorithm>
#include <cmath>

namespace animclip {
namespace {

// How image data grows with the pixel count until two passes tell.
constexpr double kAssumedExponent = 0.8;
// Aim a little under the limit; the last pass aims lower still, as nothing
// can correct it.
constexpr double kAim = 0.93;
constexpr double kLastAim = 0.88;
// An estimate this far over the limit skips the full-size pass.
constexpr double kClearlyOver = 1.05;

long long Pixels(QSize size)
{
    return static_cast<long long>(size.width()) * size.height();
}

} // namespace

GifSizePlanner::GifSizePlanner(QSize fullSize, int frames, long long limit_bytes)
    : fullSize_(fullSize), frames_(std::max(frames, 0)), limit_bytes_(limit_bytes)
{
}

long long GifSizePlanner::FixedBytes(int frames)
{
    constexpr long long kHeaderAndTrailer = 6 + 7 + 1;
    constexpr long long kLoopBlock = 19;
    constexpr long long kPerFrame = 8 + 10 + 3 * 256 + 1 + 1;
    return kHeaderAndTrailer + kLoopBlock + kPerFrame * std::max(frames, 0);
}

double GifSizePlanner::DataBytes(long long bytes) const
{
    return std::max(1.0, static_cast<double>(bytes - FixedBytes(frames_)));
}

QSize GifSizePlanner::SizeFor(double target_bytes, const Pass& from, double exponent) const
{
    const double targetData = std::max(1.0, target_bytes - static_cast<double>(FixedBytes(frames_)));
    const double pixels = static_cast<double>(Pixels(from.gifSize)) *
                          std::pow(targetData / DataBytes(from.bytes), 1.0 / exponent);
    const double scale = std::sqrt(pixels / static_cast<double>(Pixels(fullSize_)));
    // The width is cut down, the height follows it, so the aspect stays.
    const int width = std::clamp(static_cast<int>(std::floor(fullSize_.width() * scale)), 0, fullSize_.width());
    const int height =
        static_cast<int>(std::lround(static_cast<double>(width) * fullSize_.height() / fullSize_.width()));
    return QSize(width, std::min(height, fullSize_.height()));
}

QSize GifSizePlanner::FirstSize(std::optional<long long> estimatedFullBytes) const
{
    if (!estimatedFullBytes || *estimatedFullBytes <= kClearlyOver * static_cast<double>(limit_bytes_)) {
        return fullSize_;
    }
    const QSize size = SizeFor(kAim * static_cast<double>(limit_bytes_), Pass{fullSize_, *estimatedFullBytes},
                               kAssumedExponent);
    // Too small by the estimate: the full size is measured before giving up.
    if (std::min(size.width(), size.height()) < kSmallestSide) {
        return fullSize_;
    }
    return size;
}

void GifSizePlanner::Record(QSize gifSize, long long bytes)
{
    passes_.push_back(Pass{gifSize, bytes});
}

std::optional<GifSizePlanner::Pass> GifSizePlanner::Best() const
{
    std::optional<Pass> best;
    for (const Pass& pass : passes_) {
        if (pass.bytes <= limit_bytes_ && (!best || Pixels(pass.gifSize) > Pixels(best->gifSize))) {
            best = pass;
        }
    }
    return best;
}

double GifSizePlanner::Exponent() const
{
    // The two latest passes of different sizes, when there are two.
    for (auto later = passes_.rbegin(); later != passes_.rend(); ++later) {
        for (auto earlier = later + 1; earlier != passes_.rend(); ++earlier) {
            const double pixelRatio =
                static_cast<double>(Pixels(later->gifSize)) / static_cast<double>(Pixels(earlier->gifSize));
            if (std::abs(std::log(pixelRatio)) > 0.05) {
                const double exponent = std::log(DataBytes(later->bytes) / DataBytes(earlier->bytes)) /
                                        std::log(pixelRatio);
                return std::clamp(exponent, 0.4, 1.3);
            }
        }
    }
    return kAssumedExponent;
}

GifSizePlanner::Plan GifSizePlanner::MakePlan() const
{
    if (passes_.empty()) {
        return {Verdict::TryAnother, fullSize_};
    }
    const std::optional<Pass> best = Best();
    if (best && (best->gifSize == fullSize_ || best->bytes >= kCloseEnough * static_cast<double>(limit_bytes_))) {
        return {Verdict::Done, {}};
    }
    if (static_cast<int>(passes_.size()) >= kMostPasses) {
        return {best ? Verdict::Done : Verdict::OutOfPasses, {}};
    }
    const bool lastPass = static_cast<int>(passes_.size()) + 1 == kMostPasses;
    const double target = (lastPass ? kLastAim : kAim) * static_cast<double>(limit_bytes_);
    QSize size = SizeFor(target, passes_.back(), Exponent());

    // Never again a size known to be over, nor one no larger than the best.
    for (const Pass& pass : passes_) {
        if (pass.bytes > limit_bytes_ && size.width() >= pass.gifSize.width()) {
            const int width = pass.gifSize.width() - 1;
            size = QSize(width, static_cast<int>(std::lround(static_cast<double>(width) * fullSize_.height() /
                                                               fullSize_.width())));
        }
    }
    if (best && size.width() <= best->gifSize.width()) {
        return {Verdict::Done, {}};
    }
    if (std::min(size.width(), size.height()) < kSmallestSide) {
        return {best ? Verdict::Done : Verdict::TooSmall, {}};
    }
    return {Verdict::TryAnother, size};
}

GifSizePlanner::Verdict GifSizePlanner::Next() const
{
    return MakePlan().verdict;
}

QSize GifSizePlanner::NextSize() const
{
    return MakePlan().size;
}

} // namespace animclip
