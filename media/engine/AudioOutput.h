#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace media {

// Signed 16-bit interleaved sound as the device takes it.
struct AudioDeviceFormat {
    int sampleRate = 0;
    int channels = 0;
    int bytesPerSecond = 0;
    int bufferBytes = 0;  // one device buffer
};

// The default sound device through SDL2. The device pulls sound on SDL's own
// thread through `fill`, which must never block. Opening fails (false with
// SDL's reason) on a machine without a sound device; the player then plays
// silently on the system clock.
class AudioOutput {
public:
    using Fill = std::function<void(std::uint8_t* out, int length)>;

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    bool Open(int sampleRate, int channels, Fill fill, std::string& error);
    void Close();
    void SetPaused(bool paused);
    bool IsOpen() const { return device_ != 0; }
    const AudioDeviceFormat& Format() const { return format_; }

private:
    static void Callback(void* opaque, std::uint8_t* stream, int length);

    std::uint32_t device_ = 0;
    bool subsystemStarted_ = false;
    Fill fill_;
    AudioDeviceFormat format_;
};

} // namespace media
