/*
 * Estimates the GIF's size on a worker thread while the owner records. Offer puts the newest frame
 * in waiting_; Work takes it, MakeFrame composes and encodes it with the assembly's settings, and
 * the bytes join sums kept under lock_. Current reads those sums under the same lock and turns
 * their mean and spread into a range. The destructor sets stopping_ and joins the worker, which
 * leaves its wait or its rest at once.
 */
#include "animclip/output/GifSizeEstimator.h"

#include "animclip/output/FrameComposition.h"
#include "animclip/output/GifAssembly.h"
#include "animclip/output/ToGifBitmap.h"
#include "gifencoder/PreparedFrame.h"

#include <algorithm>
#include <chrono>
#include <cmath>

#if defined(__linux__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace animclip {
namespace {

// The narrowest and widest range, as a share of the middle on each side.
constexpr double kNarrowest = 0.04;
constexpr double kWidest = 0.20;

// On other platforms this does nothing, so the worker keeps normal priority.
void LowerThisThreadsPriority()
{
#if defined(__linux__)
    // On Linux a thread's nice value is its own.
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

} // namespace

// A negative expected count becomes 0; the worker starts here, after the other members, because
// worker_ is declared last.
GifSizeEstimator::GifSizeEstimator(const RecordingGeometry& geometry, const OutputOptions& options,
                                   long long expectedFrames)
    : geometry_(geometry), options_(options), expectedFrames_(std::max(expectedFrames, 0LL)),
      worker_([this] { Work(); })
{
}

GifSizeEstimator::~GifSizeEstimator()
{
    {
        const std::lock_guard<std::mutex> lock(lock_);
        stopping_ = true;
        waiting_.reset();
    }
    wake_.notify_all();
    // A frame being made is not interrupted, so this can wait for one MakeFrame to finish.
    worker_.join();
}

long long GifSizeEstimator::FileBytesBesidesFrames()
{
    // 33 bytes, counted once per file in Current.
    return 6 + 7 + 19 + 1; // header, logical screen, looping block, trailer
}

long long GifSizeEstimator::FrameBytesBesidesImageData()
{
    // 786 bytes: a 256-entry colour table of three bytes each plus the two blocks, added to each
    // frame MakeFrame measures.
    return 8 + 10 + 3 * 256; // control block, descriptor, colour table
}

void GifSizeEstimator::Offer(const QImage& frame)
{
    {
        const std::lock_guard<std::mutex> lock(lock_);
        // Any frame still waiting is dropped, so only the newest gets made.
        waiting_ = frame;
    }
    wake_.notify_one();
}

void GifSizeEstimator::WaitUntilIdle()
{
    std::unique_lock<std::mutex> lock(lock_);
    idle_.wait(lock, [this] { return stopping_ || (!waiting_ && !busy_); });
}

std::optional<GifSizeEstimator::Estimate> GifSizeEstimator::Current(long long framesRecorded, bool finished) const
{
    int made = 0;
    double sum = 0;
    double sumOfSquares = 0;
    {
        const std::lock_guard<std::mutex> lock(lock_);
        made = framesMade_;
        sum = sum_bytes_;
        sumOfSquares = sumOfSquares_bytes_;
    }
    if (made == 0) {
        return std::nullopt;
    }
    const double mean = sum / made;
    // Clamped because rounding can leave the mean of squares minus the squared mean slightly below
    // zero.
    const double variance = std::max(0.0, sumOfSquares / made - mean * mean);
    const double spread = mean > 0 ? std::sqrt(variance) / mean : 0.0;

    // Example: 50 of 200 expected frames recorded gives recordedFrames 200 and seen 0.25; with
    // alternation that is 400 GIF frames, so a mean of 10000 bytes makes middle 4,000,033.
    const long long recordedFrames =
        finished ? std::max(framesRecorded, 1LL) : std::max({framesRecorded, expectedFrames_, 1LL});
    const double seen = finished ? 1.0 : std::min(1.0, static_cast<double>(framesRecorded) / recordedFrames);
    const long long gifFrames = recordedFrames * (options_.Alternation ? 2 : 1);
    const double middle = static_cast<double>(FileBytesBesidesFrames()) + mean * static_cast<double>(gifFrames);

    // The frames not made yet may differ from those made as much as these
    // differ from each other; fewer frames made, less is known of the mean.
    const double share = std::clamp(kNarrowest + spread * std::sqrt(1.0 - seen) + 2.0 * spread / std::sqrt(made),
                                    kNarrowest, kWidest);
    // Example: spread 0.1, seen 0.25 and 4 frames made give 0.04 + 0.087 + 0.1 = 0.227, clamped to
    // 0.20, so low and high are middle times 0.8 and 1.2.
    Estimate estimate;
    estimate.middle_bytes = std::llround(middle);
    estimate.low_bytes = std::llround(middle * (1.0 - share));
    estimate.high_bytes = std::llround(middle * (1.0 + share));
    estimate.framesMade = made;
    return estimate;
}

long long GifSizeEstimator::MakeFrame(const QImage& recorded)
{
    if (FrameImage_.isNull()) {
        // Allocated once at the GIF size and reused for every frame.
        FrameImage_ = QImage(geometry_.GifWidth, geometry_.GifHeight, QImage::Format_RGB32);
    }
    ComposeFrame(FrameImage_, recorded, geometry_, FrameBackground(options_.TransparentOutside));
    const gif::PreparedFrame prepared =
        gif::PrepareFrame(ToGifBitmap(FrameImage_), AssemblyFrameSettings(options_), search_);
    // -1 tells Work to leave the sums unchanged.
    if (prepared.Failure || prepared.Encoded.Empty()) {
        return -1;
    }
    return static_cast<long long>(prepared.Encoded.Bytes.size()) + FrameBytesBesidesImageData();
}

void GifSizeEstimator::Work()
{
    LowerThisThreadsPriority();
    for (;;) {
        QImage frame;
        {
            std::unique_lock<std::mutex> lock(lock_);
            // Wakes WaitUntilIdle each time the worker comes back to wait.
            idle_.notify_all();
            wake_.wait(lock, [this] { return stopping_ || waiting_; });
            if (stopping_) {
                return;
            }
            frame = std::move(*waiting_);
            waiting_.reset();
            // Set before the lock is released, so WaitUntilIdle never sees neither a waiting frame
            // nor a busy worker between taking the frame and making it.
            busy_ = true;
        }
        const auto started = std::chrono::steady_clock::now();
        long long bytes = -1;
        try {
            bytes = MakeFrame(frame);
        } catch (const std::exception&) {
            bytes = -1; // a frame that cannot be made tells nothing
        }
        frame = QImage();
        const auto worked = std::chrono::steady_clock::now() - started;
        std::unique_lock<std::mutex> lock(lock_);
        busy_ = false;
        // Failed frames do not count, so they leave the mean and spread untouched.
        if (bytes >= 0) {
            ++framesMade_;
            sum_bytes_ += static_cast<double>(bytes);
            sumOfSquares_bytes_ += static_cast<double>(bytes) * static_cast<double>(bytes);
        }
        // Rest as long as the frame took, leaving the recording most of the
        // processor; a stop ends the rest at once.
        idle_.notify_all();
        // An Offer during the rest only replaces waiting_; its notify does not end the rest, since
        // only stopping_ satisfies this wait.
        wake_.wait_for(lock, worked, [this] { return stopping_; });
        if (stopping_) {
            return;
        }
    }
}

} // namespace animclip
