#include "media/engine/AudioOutput.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace media {

namespace {
constexpr int kDeviceBuffer_samples = 1024;
}

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(int sampleRate, int channels, Fill fill, std::string& error)
{
    Close();
    // SDL would otherwise catch SIGINT and SIGTERM for its event queue, which
    // nobody reads here: the program would no longer end on either while
    // sound plays. The hint must be set before SDL starts.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // SDL counts the starts of each subsystem, so several players may share it.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    subsystemStarted_ = true;
    fill_ = std::move(fill);
    SDL_AudioSpec wanted{};
    wanted.freq = sampleRate > 0 ? sampleRate : 44100;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(std::clamp(channels, 1, 2));
    wanted.samples = kDeviceBuffer_samples;
    wanted.callback = &AudioOutput::Callback;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained,
                                  SDL_AUDIO_ALLOW_FREQUENCY_CHANGE | SDL_AUDIO_ALLOW_CHANNELS_CHANGE);
    if (device_ == 0) {
        error = SDL_GetError();
        Close();
        return false;
    }
    format_.sampleRate = obtained.freq;
    format_.channels = obtained.channels;
    format_.bytesPerSecond = obtained.freq * obtained.channels * 2;
    format_.bufferBytes = static_cast<int>(obtained.size);
    return true;
}

void AudioOutput::Close()
{
    if (device_ != 0) {
        // Returns once the callback has finished for good.
        SDL_CloseAudioDevice(device_);
        device_ = 0;
    }
    if (subsystemStarted_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemStarted_ = false;
    }
    fill_ = nullptr;
    format_ = AudioDeviceFormat{};
}

void AudioOutput::SetPaused(bool paused)
{
    if (device_ != 0)
        SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void AudioOutput::Callback(void* opaque, std::uint8_t* stream, int length)
{
    auto* self = static_cast<AudioOutput*>(opaque);
    if (self->fill_)
        self->fill_(stream, length);
    else
        std::memset(stream, 0, static_cast<std::size_t>(length));
}

} // namespace media
