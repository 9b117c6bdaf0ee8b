#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "media/engine/AudioChunkQueue.h"
#include "media/engine/EngineEventQueue.h"
#include "media/engine/PacketQueue.h"
#include "media/engine/PictureQueue.h"
#include "media/engine/PlaybackClock.h"

namespace media {

// The state the threads of one playback share. Lock order: `mutex` first,
// then a queue's or the clock's own lock; never the other way round.
struct PlaybackShared {
    static constexpr std::size_t kPictureQueueCapacity = 3;

    explicit PlaybackShared(EngineEventQueue& eventQueue) : events(eventQueue) {}

    EngineEventQueue& events;
    std::atomic<bool> abort{false};
    PacketQueue videoPackets;
    PacketQueue audioPackets;
    PictureQueue pictures{kPictureQueueCapacity};
    std::unique_ptr<AudioChunkQueue> audioChunks;  // only while sound plays
    PlaybackClock clock;

    std::atomic<int> serial{1};         // bumped by every seek
    std::atomic<bool> seeking{true};    // no picture of `serial` shown yet
    std::atomic<bool> playing{false};
    std::atomic<bool> muted{false};
    std::atomic<bool> announced{false}; // the opening is told; events may flow
    std::atomic<std::int64_t> duration_us{0};

    std::mutex mutex;
    std::condition_variable demuxWake;  // a seek request or the abort
    std::condition_variable seekDone;   // a seek landed, or playback failed
    // Guarded by `mutex`:
    std::optional<std::int64_t> pendingSeek_us;  // not yet taken by the demuxer
    std::int64_t seekTarget_us = 0;              // target of `serial`
    bool ended = false;
    int videoEndSerial = 0;                      // serial whose video is all decoded
    std::string fatalError;
    std::shared_ptr<const Picture> shown;
    std::int64_t shownEnd_us = 0;
    PlayerState state = PlayerState::Stopped;
    std::int64_t droppedFrames = 0;

    // Posts `event` once the opening has been told.
    void Post(EngineEvent event)
    {
        if (announced.load())
            events.Post(std::move(event));
    }

    // Records the first fatal error and wakes whoever waits.
    void Fail(const std::string& message)
    {
        {
            std::lock_guard lock(mutex);
            if (fatalError.empty())
                fatalError = message.empty() ? std::string("Playback failed") : message;
        }
        seekDone.notify_all();
        EngineEvent event;
        event.kind = EngineEvent::Kind::Error;
        event.message = message;
        Post(std::move(event));
    }

    // The seek target of `forSerial`, or nullopt when that serial is over.
    std::optional<std::int64_t> TargetOf(int forSerial)
    {
        std::lock_guard lock(mutex);
        if (forSerial != serial.load())
            return std::nullopt;
        return seekTarget_us;
    }
};

} // namespace media
