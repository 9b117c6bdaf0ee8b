/*
 * Runs a fixed set of threads that turn submitted pictures into prepared frames. Submit numbers
 * each picture and queues it. A worker takes the oldest queued picture, prepares it outside the
 * lock with its own search storage, and files the result under that number in a map. TakeNext
 * waits for the number after the last one taken, so frames come back in submission order even when
 * a later one finished first.
 */
#include "gifencoder/FramePreparationPool.h"

#include <algorithm>

namespace gif {

int DefaultWorkerCount() { return std::max(1, static_cast<int>(std::thread::hardware_concurrency())); }

FramePreparationPool::FramePreparationPool(const FrameSettings& Settings, int Workers, FrameReduction Reduce)
    : FSettings(Settings), FReduce(std::move(Reduce)) {
  try {
    // If starting a later thread throws, Stop joins the ones already running before the exception
    // leaves, since no destructor runs for a half-built object.
    for (int i = 0; i < std::max(1, Workers); ++i) FThreads.emplace_back([this] { Work(); });
  } catch (...) {
    Stop();
    throw;
  }
}

FramePreparationPool::~FramePreparationPool() { Stop(); }

void FramePreparationPool::Stop() {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FStopping = true;
    FPictures.clear();
  }
  FPictureReady.notify_all();
  for (std::thread& thread : FThreads) thread.join();
  FThreads.clear();
}

void FramePreparationPool::Submit(Bitmap Source) {
  {
    const std::lock_guard<std::mutex> lock(FLock);
    FPictures.emplace_back(FSubmitted, std::move(Source));
  }
  // Counted outside the lock because only the owner's thread reads or writes FSubmitted.
  ++FSubmitted;
  FPictureReady.notify_one();
}

PreparedFrame FramePreparationPool::TakeNext() {
  std::unique_lock<std::mutex> lock(FLock);
  FFrameReady.wait(lock, [this] { return FBroken || FFrames.count(FTaken) != 0; });
  if (FBroken) std::rethrow_exception(FBroken);
  // Extracting the node leaves the map holding only frames not yet taken.
  auto node = FFrames.extract(FTaken);
  ++FTaken;
  return std::move(node.mapped());
}

void FramePreparationPool::Hand(std::uint64_t Number, PreparedFrame&& Frame) {
  try {
    FFrames.emplace(Number, std::move(Frame));
  } catch (...) {
    // Without this frame the owner would wait for ever: it gets the failure
    // instead.
    FBroken = std::current_exception();
  }
}

void FramePreparationPool::Work() {
  NearestColorSearch search;
  for (;;) {
    std::pair<std::uint64_t, Bitmap> picture;
    {
      std::unique_lock<std::mutex> lock(FLock);
      FPictureReady.wait(lock, [this] { return FStopping || !FPictures.empty(); });
      if (FStopping) return;
      picture = std::move(FPictures.front());
      FPictures.pop_front();
    }
    PreparedFrame frame = PrepareFrame(std::move(picture.second), FSettings, search, FReduce);
    {
      const std::lock_guard<std::mutex> lock(FLock);
      Hand(picture.first, std::move(frame));
    }
    FFrameReady.notify_all();
  }
}

}  // namespace gif
