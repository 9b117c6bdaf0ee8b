#pragma once

#include "animclip/output/OutputOptions.h"
#include "animclip/output/RecordingGeometry.h"

#include "gifencoder/NearestColorSearch.h"

#include <QImage>

#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

namespace animclip {

// What the GIF of a recording will take, estimated while it records. A
// worker thread takes the latest recorded frame whenever it is free and
// makes it into a GIF frame exactly as the assembly will (composed on the
// GIF size, reduced, dithered and compressed with the same settings); the
// mean bytes of the frames so made, times the frames the GIF will hold,
// give the estimate. The range around it narrows as more of the recording
// has been seen and widens with how much the frames differ from each other.
//
// The recording's timing comes first: the worker runs at a low priority,
// rests as long as it worked after every frame, and a frame offered while
// it works replaces the one waiting instead of queueing.
//
// Threads: Offer, Current and the destructor are called from the owner's
// thread only. The frame waiting, the stop flag, the busy flag and the byte
// sums are shared, under one lock (lock_); the worker's picture and search
// storage are its own.
class GifSizeEstimator {
public:
    struct Estimate {
        long long low_bytes = 0;
        long long middle_bytes = 0;
        long long high_bytes = 0;
        int framesMade = 0; // frames the estimate rests on
    };

    // `expectedFrames` is the number of frames the recording is expected to
    // take (the clip's length over the frame interval).
    GifSizeEstimator(const RecordingGeometry& geometry, const OutputOptions& options, long long expectedFrames);
    ~GifSizeEstimator();
    GifSizeEstimator(const GifSizeEstimator&) = delete;
    GifSizeEstimator& operator=(const GifSizeEstimator&) = delete;

    // Hands over the frame just recorded (shared, never changed afterwards).
    void Offer(const QImage& frame);
    // The estimate once a frame has been made, for a recording that has
    // taken `framesRecorded` frames so far; `finished` when it took all.
    std::optional<Estimate> Current(long long framesRecorded, bool finished) const;
    // Waits until no frame is waiting and the worker rests or sleeps.
    void WaitUntilIdle();

    // The bytes the GIF holds besides its frames (header, looping block,
    // trailer), and those each frame adds besides its image data.
    static long long FileBytesBesidesFrames();
    static long long FrameBytesBesidesImageData();

private:
    void Work();
    long long MakeFrame(const QImage& recorded);

    const RecordingGeometry geometry_;
    const OutputOptions options_;
    const long long expectedFrames_;

    mutable std::mutex lock_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::optional<QImage> waiting_;
    bool stopping_ = false;
    bool busy_ = false;
    int framesMade_ = 0;
    double sum_bytes_ = 0;
    double sumOfSquares_bytes_ = 0;

    // The worker's own.
    QImage FrameImage_;
    gif::NearestColorSearch search_;

    std::thread worker_; // last: starts once everything above exists
};

} // namespace animclip
