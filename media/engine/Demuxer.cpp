/*
 * Runs the reading thread of playback. It reads packets from the input file, queues those of the
 * chosen video and sound streams and drops every other stream. Each pass checks for a pending seek
 * under the shared mutex; otherwise it waits on demuxWake while the queues are full or the end is
 * marked. A seek moves the file, flushes both queues to the new serial and clears the end state,
 * so reading resumes. Read errors are retried until the file ends or too many come in a row, after
 * which both queues get an end mark.
 */
#include "media/engine/Demuxer.h"

#include <chrono>
#include <thread>

#include "media/engine/ThreadName.h"
#include "media/filters/FfmpegError.h"

namespace media {

namespace {
constexpr std::int64_t kMaxQueued_bytes = 15 * 1024 * 1024;
constexpr int kEnoughPackets = 25;
constexpr auto kFullWait = std::chrono::milliseconds(10);
constexpr auto kIdleWait = std::chrono::milliseconds(100);
// Read errors in a row after which the rest of the file counts as unreadable.
constexpr int kMaxReadErrorsInARow = 200;
} // namespace

Demuxer::Demuxer(InputFile& input, PlaybackShared& shared)
    : input_(input),
      shared_(shared),
      videoIndex_(input.VideoStream()->index),
      audioIndex_(input.AudioStream() ? input.AudioStream()->index : -1)
{
}

bool Demuxer::QueuesFull() const
{
    // The queues are full on total bytes alone, or when both hold more than 25 packets; a file
    // without sound is judged on video only.
    const std::int64_t bytes = shared_.videoPackets.Bytes() + shared_.audioPackets.Bytes();
    if (bytes > kMaxQueued_bytes)
        return true;
    const bool videoEnough = shared_.videoPackets.Count() > kEnoughPackets;
    const bool audioEnough = audioIndex_ < 0 || shared_.audioPackets.Count() > kEnoughPackets;
    return videoEnough && audioEnough;
}

void Demuxer::CarryOutSeek(std::int64_t target_us, int serial)
{
    // Where the file cannot move to a key frame before the target, reading
    // starts over from the start: the decoders then pass every frame before
    // the target by, so the picture shown is still the right one.
    int result = input_.SeekToKeyFrameBefore(target_us);
    // The start is tried only when the key-frame seek failed.
    if (result < 0)
        result = input_.SeekToStart();
    // Both queues move to the new serial even when seeking failed, so no packet from before the
    // seek reaches a decoder.
    shared_.videoPackets.Flush(serial);
    shared_.audioPackets.Flush(serial);
    if (result < 0)
        shared_.Fail("Cannot seek in \"" + input_.FileName() + "\": " + FfmpegErrorText(result));
}

void Demuxer::MarkEnd()
{
    shared_.videoPackets.Push(nullptr);
    if (audioIndex_ >= 0)
        shared_.audioPackets.Push(nullptr);
}

void Demuxer::Run()
{
    NameThisThread("demux");
    PacketPtr packet = MakePacket();
    if (!packet) {
        shared_.Fail("Out of memory");
        return;
    }
    bool atEnd = false;
    int errorsInARow = 0;
    while (!shared_.abort.load()) {
        std::optional<std::int64_t> seekTo;
        int seekSerial = 0;
        {
            std::unique_lock lock(shared_.mutex);
            if (shared_.pendingSeek_us) {
                seekTo = shared_.pendingSeek_us;
                // The serial is read under the same lock as the target, so both come from the same
                // request.
                seekSerial = shared_.serial.load();
                shared_.pendingSeek_us.reset();
            } else if (atEnd || QueuesFull()) {
                // The wait ends early on abort or a new seek; otherwise the loop checks again
                // after 10 ms when full or 100 ms at the end.
                shared_.demuxWake.wait_for(lock, atEnd ? kIdleWait : kFullWait,
                                           [this] { return shared_.abort.load() || shared_.pendingSeek_us; });
                continue;
            }
        }
        if (seekTo) {
            CarryOutSeek(*seekTo, seekSerial);
            atEnd = false;
            errorsInARow = 0;
            continue;
        }
        const int result = input_.ReadPacket(packet.get());
        if (result < 0) {
            if (shared_.abort.load())
                break;
            if (result == AVERROR(EAGAIN)) {
                std::this_thread::sleep_for(kFullWait);
                continue;
            }
            AVIOContext* io = input_.Context()->pb;
            // avio_feof also catches input that ran out without the demuxer returning AVERROR_EOF.
            const bool fileOver = result == AVERROR_EOF || (io && avio_feof(io));
            if (fileOver || ++errorsInARow > kMaxReadErrorsInARow) {
                MarkEnd();
                atEnd = true;
            }
            continue;
        }
        errorsInARow = 0;
        if (packet->stream_index == videoIndex_ || packet->stream_index == audioIndex_) {
            PacketPtr queued = MakePacket();
            if (!queued) {
                shared_.Fail("Out of memory");
                return;
            }
            // Moving the contents into a fresh packet leaves the reading packet empty and reusable
            // for the next read.
            av_packet_move_ref(queued.get(), packet.get());
            if (queued->stream_index == videoIndex_)
                shared_.videoPackets.Push(std::move(queued));
            else
                shared_.audioPackets.Push(std::move(queued));
        } else {
            av_packet_unref(packet.get());
        }
    }
}

} // namespace media
