#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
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

// How a seek travels through the player, with its serial:
//
// 1. Request (the caller's thread, PlaybackSession::Seek): under `mutex` the
//    serial goes up by one, `seekTarget_us` and `pendingSeek_us` take the
//    target, `seeking` turns true, and the picture and sound queues start the
//    new serial at once: from now on they refuse anything older.
// 2. Demuxer ("demux"): takes `pendingSeek_us` under `mutex`, moves the file
//    to the key frame before the target, and flushes both packet queues
//    under the new serial; every packet it reads afterwards carries it.
// 3. Decoders ("vdec", "adec", DecodeLoop): a packet whose serial is not the
//    current one is dropped before decoding. The first packet of the new
//    serial flushes the decoder; the video side then lets through the frame
//    whose span holds the target and what follows, the sound side cuts the
//    sound before the target.
// 4. Queues: pictures and sound chunks carry the serial they were decoded
//    under; a queue drops those of another serial, and the sound callback
//    plays only the current serial.
// 5. Presenter ("vout"): reads the serial and `seeking` under `mutex`
//    together with the front picture. While seeking, the first picture of
//    the current serial ends the seek: it is shown, the clock is set to the
//    target, `seeking` turns false and `seekDone` wakes the waiting caller.
//    A later seek bumps the serial again and everything above repeats; a
//    picture or chunk of the older serial is never shown or heard.
//
// A seek to the key frame (a quick look, as when following a conversion)
// travels the same way, but the decoders drop nothing: the first picture of
// the serial ends it, and the clock takes that picture's time.
//
// A step back from the picture shown is an exact seek to just before its
// time: the decoders let through the picture whose span holds that moment,
// i.e. the one before. It travels as any seek, but the clock takes the time
// of the picture it lands on. A step forward needs no seek: the picture
// after the one shown is already decoded, in front of the picture queue.
// The step records the serial it belongs to in `stepSerial`; the presenter
// shows the front picture of that serial, sets the clock to its time and
// wakes the waiting caller through `seekDone`.
//
// The end of the file works the same way: the demuxer queues a null packet,
// the video decoder drains and records `videoEndSerial`, and the presenter
// ends playback when the pictures of that serial are all shown.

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
    bool seekToKeyFrame = false;                 // `serial` lands on the key frame before its target
    bool seekTellsPictureTime = false;           // the clock takes the landed picture's time, not the target
    int stepSerial = 0;                          // a step forward waits for a picture of this serial; 0: none
    std::atomic<bool> ended{false};             // written under `mutex`; the sound callback reads it
    int videoEndSerial = 0;                      // serial whose video is all decoded
    std::string fatalError;
    std::shared_ptr<const Picture> shown;
    std::int64_t shownEnd_us = 0;
    PlayerState state = PlayerState::Stopped;
    std::int64_t droppedFrames = 0;
    // Called under `mutex` with each picture made the one shown, the serial
    // current then, and whether the picture ends a seek; set before the
    // threads start. Lets a test check every picture shown.
    std::function<void(const QueuedPicture&, int serial, bool endsSeek)> shownObserver;
    // Called on the presenter's thread just before each decision takes
    // `mutex`; set before the threads start. Lets a test start a seek at the
    // moment where one can slip in.
    std::function<void()> decisionObserver;

    // Counted by the sound device callback (its thread only writes them).
    std::atomic<std::int64_t> soundCallbacks{0};
    std::atomic<std::int64_t> soundBytesPlayed{0};  // bytes of sound (not silence) handed over

    // Posts `event` once the opening has been told.
    void Post(EngineEvent event)
    {
        if (announced.load())
            events.Post(std::move(event));
    }

    // Records the first fatal error and wakes whoever waits.
    void Fail(const std::string& message)
    {
        const std::string text = message.empty() ? std::string("Playback failed") : message;
        {
            std::lock_guard lock(mutex);
            if (fatalError.empty())
                fatalError = text;
        }
        seekDone.notify_all();
        EngineEvent event;
        event.kind = EngineEvent::Kind::Error;
        event.message = text;
        Post(std::move(event));
    }

    // The time before which the decoders drop what `forSerial` decodes;
    // nullopt drops nothing (that serial is over, or its seek lands on the
    // key frame the demuxer moved to, so the first picture is the answer).
    std::optional<std::int64_t> TargetOf(int forSerial)
    {
        std::lock_guard lock(mutex);
        if (forSerial != serial.load() || seekToKeyFrame)
            return std::nullopt;
        return seekTarget_us;
    }
};

} // namespace media
