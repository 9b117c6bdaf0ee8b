/*
 * A byte-bounded queue of audio chunks tagged with a serial. Producers block in Push while it is
 * full, and a reader pulls bytes across chunks with Read. StartSerial drops chunks of other
 * serials and Abort releases every waiting producer; these and Read wake producers through room_.
 */
#include "media/engine/AudioChunkQueue.h"

#include <algorithm>
#include <cstring>

namespace media {

AudioChunkQueue::AudioChunkQueue(std::size_t capacity_bytes, int bytesPerSecond)
    : capacity_bytes_(capacity_bytes), bytesPerSecond_(std::max(1, bytesPerSecond))
{
}

bool AudioChunkQueue::Push(AudioChunk chunk)
{
    std::unique_lock lock(mutex_);
    room_.wait(lock, [&] {
        // Admitted while below capacity, so one chunk can take the total past it; a stale serial
        // or an abort also ends the wait.
        return aborted_ || chunk.serial != serial_ || bytes_ < capacity_bytes_;
    });
    if (aborted_ || chunk.serial != serial_ || chunk.bytes.empty())
        return false;
    bytes_ += chunk.bytes.size();
    chunks_.push_back(std::move(chunk));
    return true;
}

std::size_t AudioChunkQueue::Read(std::uint8_t* out, std::size_t length, int serial, std::int64_t& endPts_us)
{
    std::size_t copied = 0;
    {
        std::lock_guard lock(mutex_);
        while (copied < length && !chunks_.empty()) {
            AudioChunk& front = chunks_.front();
            if (front.serial != serial) {
                // Only the unread part of the dropped chunk is still counted in bytes_.
                bytes_ -= front.bytes.size() - frontOffset_;
                frontOffset_ = 0;
                chunks_.pop_front();
                continue;
            }
            const std::size_t take = std::min(length - copied, front.bytes.size() - frontOffset_);
            std::memcpy(out + copied, front.bytes.data() + frontOffset_, take);
            copied += take;
            frontOffset_ += take;
            bytes_ -= take;
            // With pts 1,000,000 us, 19,200 bytes read and 192,000 bytes per second, the end is
            // 1,100,000 us.
            endPts_us = front.pts_us + static_cast<std::int64_t>(frontOffset_) * 1000000 / bytesPerSecond_;
            if (frontOffset_ == front.bytes.size()) {
                frontOffset_ = 0;
                chunks_.pop_front();
            }
        }
    }
    room_.notify_all();
    return copied;
}

void AudioChunkQueue::StartSerial(int serial)
{
    {
        std::lock_guard lock(mutex_);
        serial_ = serial;
        if (!chunks_.empty() && chunks_.front().serial != serial)
            frontOffset_ = 0;
        std::erase_if(chunks_, [serial](const AudioChunk& c) { return c.serial != serial; });
        bytes_ = 0;
        for (const AudioChunk& c : chunks_)
            bytes_ += c.bytes.size();
        // A kept front chunk was partly read; those bytes were subtracted as they were read, so
        // they are removed from the recount.
        bytes_ -= std::min(bytes_, frontOffset_);
    }
    room_.notify_all();
}

void AudioChunkQueue::Abort()
{
    {
        std::lock_guard lock(mutex_);
        aborted_ = true;
    }
    room_.notify_all();
}

} // namespace media
