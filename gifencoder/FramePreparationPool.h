// Worker threads that prepare the frames of one document (PrepareFrame) while
// the document's thread goes on: pictures are handed in in frame order and
// their prepared frames handed back in that same order, whichever thread
// finished first. Each worker keeps its own search storage; the queued
// pictures and the results are the only things the threads share, under one
// lock.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

#include "gifencoder/PreparedFrame.h"

namespace gif {

// One worker per core, at least one.
int DefaultWorkerCount();

class FramePreparationPool {
 public:
  // Starts Workers threads (at least one). Throws std::system_error when a
  // thread cannot be started, after ending those that were.
  FramePreparationPool(const FrameSettings& Settings, int Workers, FrameReduction Reduce = ReduceForFrame);
  // Drops the pictures no worker has started on and returns once every
  // worker has ended; frames not taken are dropped.
  ~FramePreparationPool();
  FramePreparationPool(const FramePreparationPool&) = delete;
  FramePreparationPool& operator=(const FramePreparationPool&) = delete;

  // Queues the next picture of the document.
  void Submit(Bitmap Source);
  // Waits for the prepared frame of the oldest picture not taken yet and
  // hands it over. Only when Waiting() > 0.
  PreparedFrame TakeNext();
  // Pictures submitted and not yet taken.
  int Waiting() const { return static_cast<int>(FSubmitted - FTaken); }
  int Workers() const { return static_cast<int>(FThreads.size()); }

 private:
  void Work();
  void Stop();
  // Puts a prepared frame where TakeNext finds it. Under FLock.
  void Hand(std::uint64_t Number, PreparedFrame&& Frame);

  const FrameSettings FSettings;
  const FrameReduction FReduce;

  // The owner's thread only.
  std::uint64_t FSubmitted = 0;
  std::uint64_t FTaken = 0;
  std::vector<std::thread> FThreads;

  // Shared, under FLock.
  std::mutex FLock;
  std::condition_variable FPictureReady;
  std::condition_variable FFrameReady;
  std::deque<std::pair<std::uint64_t, Bitmap>> FPictures;
  std::map<std::uint64_t, PreparedFrame> FFrames;
  std::exception_ptr FBroken;  // a worker could not hand its frame back
  bool FStopping = false;
};

}  // namespace gif
