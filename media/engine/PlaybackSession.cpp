/*
 * Runs one open file. Open builds the input, decoders, converter and optional sound device, then
 * starts the demux, video, presenter and (with sound) audio threads over one PlaybackShared. Each
 * seek, the first one at Open included, bumps a serial that the picture queue, audio chunks and
 * clock all follow. Callers wait on seekDone with timeouts until the presenter clears seeking. The
 * device callback feeds sound and sets the clock.
 */
#include "media/engine/PlaybackSession.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>

namespace media {

namespace {
constexpr auto kFirstPictureWait = std::chrono::seconds(15);
constexpr auto kSeekWait = std::chrono::seconds(5);
constexpr int kFirstSerial = 1;
constexpr std::int64_t kFarthestSeek_us = std::int64_t{1} << 50;  // about 35 years

// Runs a thread body; an escaping exception stops playback with its text.
template <typename Body>
std::thread Launch(PlaybackShared& shared, Body body)
{
    // The body is copied into the thread while shared is held by reference, so the PlaybackShared
    // must outlive every thread; Shutdown joins them all first.
    return std::thread([&shared, body]() mutable {
        try {
            body();
        } catch (const std::exception& e) {
            shared.Fail(e.what());
        } catch (...) {
            shared.Fail("Playback failed");
        }
    });
}
} // namespace

PlaybackSession::PlaybackSession(EngineEventQueue& events) : events_(events), shared_(events) {}

// Shutdown joins only joinable threads, so it also works after an Open that stopped before
// starting any.
PlaybackSession::~PlaybackSession() { Shutdown(); }

bool PlaybackSession::Open(const std::string& path, const OpenOptions& options, std::string& error)
{
    input_ = InputFile::Open(path, &shared_.abort, error);
    if (!input_)
        return false;
    info_ = input_->Info();
    shared_.duration_us.store(info_.duration_us);
    AVStream* video = input_->VideoStream();
    videoDecoder_ = StreamDecoder::Open(video, error);
    if (!videoDecoder_) {
        error = "Cannot play \"" + input_->FileName() + "\": " + error;
        return false;
    }
    converter_ = std::make_unique<PictureConverter>(
        options.filterText, video->time_base, av_guess_frame_rate(input_->Context(), video, nullptr),
        av_guess_sample_aspect_ratio(input_->Context(), video, nullptr),
        PictureTurn{info_.mirrored, info_.rotation_deg});
    if (input_->AudioStream())
        OpenSound();
    shared_.muted.store(options.muted);

    // Open acts as a seek to zero under kFirstSerial: the queues start on that serial and the
    // clock reads unknown until the threads bring the first picture.
    shared_.serial.store(kFirstSerial);
    shared_.videoPackets.Flush(kFirstSerial);
    shared_.audioPackets.Flush(kFirstSerial);
    shared_.pictures.StartSerial(kFirstSerial);
    if (shared_.audioChunks)
        shared_.audioChunks->StartSerial(kFirstSerial);
    shared_.seekTarget_us = 0;
    shared_.seeking.store(true);
    shared_.clock.Invalidate(kFirstSerial);
    StartThreads();

    // The three checks below tell a thread failure, a timeout, and a run that ended without a
    // picture apart.
    std::unique_lock lock(shared_.mutex);
    shared_.seekDone.wait_for(lock, kFirstPictureWait,
                              [this] { return !shared_.seeking.load() || !shared_.fatalError.empty(); });
    const std::string name = std::filesystem::path(path).filename().string();
    if (!shared_.fatalError.empty()) {
        error = shared_.fatalError;
        return false;
    }
    if (shared_.seeking.load()) {
        error = "Timed out waiting for the first picture of \"" + name + "\"";
        return false;
    }
    if (!shared_.shown) {
        error = "No picture could be decoded from \"" + name + "\"";
        return false;
    }
    // The reported size is the shown picture's, which after filters, aspect scaling and turn can
    // differ from the stream's.
    info_.width = shared_.shown->width;
    info_.height = shared_.shown->height;
    shared_.state = options.paused ? PlayerState::Paused : PlayerState::Playing;
    return true;
}

void PlaybackSession::OpenSound()
{
    std::string ignored;
    audioDecoder_ = StreamDecoder::Open(input_->AudioStream(), ignored);
    const AVCodecParameters* par = input_->AudioStream()->codecpar;
    // No decoder or no device: the file plays silently on the system clock.
    if (!audioDecoder_ ||
        !audio_.Open(par->sample_rate, par->ch_layout.nb_channels,
                     [this](std::uint8_t* out, int length) { FillAudio(out, length); }, ignored)) {
        audioDecoder_.reset();
        input_->ForgetAudio();
        return;
    }
    const AudioDeviceFormat& format = audio_.Format();
    resampler_ = std::make_unique<AudioResampler>(format.sampleRate, AV_SAMPLE_FMT_S16, format.channels);
    // Bounds are a quarter second and one second of device bytes. For example, 48 kHz stereo
    // 16-bit sound runs at 192000 bytes per second, which gives 48000 and 192000.
    shared_.audioChunks = std::make_unique<AudioChunkQueue>(format.bytesPerSecond / 4, format.bytesPerSecond);
    // Two device buffers of delay. For example, 4096 buffer bytes at 192000 bytes per second give
    // 4096*2*1000000/192000 = 42666 us. The 64-bit cast keeps the product in range.
    audioLatency_us_ = static_cast<std::int64_t>(format.bufferBytes) * 2 * 1000000 / format.bytesPerSecond;
}

void PlaybackSession::StartThreads()
{
    // The audio loop needs the device format and resampler, so it starts only when OpenSound
    // succeeded.
    demuxer_ = std::make_unique<Demuxer>(*input_, shared_);
    videoLoop_ = std::make_unique<VideoDecodeLoop>(*input_, *videoDecoder_, *converter_, shared_);
    presenter_ = std::make_unique<Presenter>(shared_);
    demuxThread_ = Launch(shared_, [this] { demuxer_->Run(); });
    videoThread_ = Launch(shared_, [this] { videoLoop_->Run(); });
    presentThread_ = Launch(shared_, [this] { presenter_->Run(); });
    if (audioDecoder_) {
        const AudioDeviceFormat& format = audio_.Format();
        audioLoop_ = std::make_unique<AudioDecodeLoop>(*input_, *audioDecoder_, *resampler_, format.bytesPerSecond,
                                                       format.channels * 2, shared_);
        audioThread_ = Launch(shared_, [this] { audioLoop_->Run(); });
    }
}

void PlaybackSession::Shutdown()
{
    // Every blocking point is released (the abort flag, each queue's Abort and both condition
    // variables), so no thread stays parked when it is joined.
    shared_.abort.store(true);
    shared_.videoPackets.Abort();
    shared_.audioPackets.Abort();
    shared_.pictures.Abort();
    if (shared_.audioChunks)
        shared_.audioChunks->Abort();
    shared_.demuxWake.notify_all();
    shared_.seekDone.notify_all();
    audio_.Close();  // the device callback has ended when this returns
    for (std::thread* thread : {&demuxThread_, &videoThread_, &audioThread_, &presentThread_})
        if (thread->joinable())
            thread->join();
    shared_.videoPackets.Flush(0);
    shared_.audioPackets.Flush(0);
}

// Posts FileOpened, State, Picture and Position in that order, then marks the session announced.
// Only an unpaused start sets playing and runs the clock and device.
void PlaybackSession::Announce(bool paused)
{
    EngineEvent opened;
    opened.kind = EngineEvent::Kind::FileOpened;
    opened.info = info_;
    events_.Post(opened);
    EngineEvent state;
    state.kind = EngineEvent::Kind::State;
    state.state = paused ? PlayerState::Paused : PlayerState::Playing;
    events_.Post(state);
    EngineEvent picture;
    picture.kind = EngineEvent::Kind::Picture;
    events_.Post(picture);
    EngineEvent position;
    position.kind = EngineEvent::Kind::Position;
    events_.Post(position);
    shared_.announced.store(true);
    if (!paused) {
        std::lock_guard lock(shared_.mutex);
        shared_.playing.store(true);
        shared_.clock.SetPaused(false);
        audio_.SetPaused(false);
    }
    shared_.pictures.Wake();
}

void PlaybackSession::Play(PlayerState told)
{
    {
        std::lock_guard lock(shared_.mutex);
        if (shared_.ended.load())
            RequestSeekLocked(0);  // from the end, play from the start
        shared_.playing.store(true);
        shared_.state = told;
        // While a seek runs, the clock's pause state is left alone; it reads unknown until the new
        // serial sets it.
        if (!shared_.seeking.load())
            shared_.clock.SetPaused(false);
        audio_.SetPaused(false);
    }
    shared_.demuxWake.notify_all();
    shared_.pictures.Wake();
    PostState(told);
}

void PlaybackSession::Pause(PlayerState told)
{
    {
        std::lock_guard lock(shared_.mutex);
        shared_.playing.store(false);
        shared_.state = told;
        shared_.clock.SetPaused(true);
        audio_.SetPaused(true);
    }
    shared_.pictures.Wake();
    PostState(told);
}

void PlaybackSession::Seek(std::int64_t position_us, bool wait, bool toKeyFrame)
{
    // Far beyond any file either way; keeps the time arithmetic in range.
    position_us = std::clamp(position_us, -kFarthestSeek_us, kFarthestSeek_us);
    std::unique_lock lock(shared_.mutex);
    RequestSeekLocked(position_us, toKeyFrame);
    // The serial read right after the request identifies this seek. A later seek bumping it also
    // ends the wait, so this caller is not kept on an outdated request.
    const int serial = shared_.serial.load();
    shared_.demuxWake.notify_all();
    shared_.pictures.Wake();
    if (!wait)
        return;
    WaitForPresenter(lock, [&] { return shared_.serial.load() != serial || !shared_.seeking.load(); });
}

// Waits at most kSeekWait with the caller's lock released; abort or a fatal error also end the
// wait.
template <class Done>
void PlaybackSession::WaitForPresenter(std::unique_lock<std::mutex>& lock, Done done)
{
    shared_.seekDone.wait_for(lock, kSeekWait,
                              [&] { return shared_.abort.load() || !shared_.fatalError.empty() || done(); });
}

void PlaybackSession::StepFrame(int direction, PlayerState told)
{
    if (shared_.playing.load())
        Pause(told);
    std::unique_lock lock(shared_.mutex);
    // A step starts from a picture: an earlier seek lands first.
    WaitForPresenter(lock, [&] { return !shared_.seeking.load(); });
    // After a timed-out seek, or with nothing shown, there is no picture to step from.
    if (shared_.seeking.load() || !shared_.shown)
        return;
    const int serial = shared_.serial.load();
    if (direction > 0) {
        // A forward step needs no seek: stepSerial asks for the next picture, and the wait ends
        // when it is back to 0 or a seek replaced the serial.
        shared_.stepSerial = serial;
        shared_.pictures.Wake();
        WaitForPresenter(lock, [&] { return shared_.stepSerial == 0 || shared_.serial.load() != serial; });
        return;
    }
    // The picture whose span holds the moment before the one shown. From
    // the first picture that is the first picture again.
    const std::int64_t shown_us = shared_.shown->pts_us;
    if (shown_us <= 0)
        return;
    // An exact seek, not to a key frame. For example, a picture shown at 2000000 us seeks to
    // 1999999 us, which falls in the previous picture's span.
    RequestSeekLocked(shown_us - 1, false, true);
    const int stepSerial = shared_.serial.load();
    shared_.demuxWake.notify_all();
    shared_.pictures.Wake();
    WaitForPresenter(lock, [&] { return shared_.serial.load() != stepSerial || !shared_.seeking.load(); });
}

// Runs with the shared mutex held. The serial is bumped first, then the clock, picture queue and
// chunk queue move to it, so anything of the old serial is refused or dropped.
void PlaybackSession::RequestSeekLocked(std::int64_t position_us, bool toKeyFrame, bool tellsPictureTime)
{
    const int serial = shared_.serial.load() + 1;
    shared_.serial.store(serial);
    shared_.pendingSeek_us = position_us;
    shared_.seekTarget_us = position_us;
    shared_.seekToKeyFrame = toKeyFrame;
    shared_.seekTellsPictureTime = tellsPictureTime;
    // A pending forward step belonged to the old position and is cancelled.
    shared_.stepSerial = 0;
    shared_.seeking.store(true);
    shared_.ended.store(false);
    shared_.clock.Invalidate(serial);
    shared_.pictures.StartSerial(serial);
    if (shared_.audioChunks)
        shared_.audioChunks->StartSerial(serial);
}

void PlaybackSession::PostState(PlayerState state)
{
    EngineEvent event;
    event.kind = EngineEvent::Kind::State;
    event.state = state;
    shared_.Post(event);
}

PlayerState PlaybackSession::State() const
{
    std::lock_guard lock(shared_.mutex);
    return shared_.state;
}

std::int64_t PlaybackSession::Position_us() const
{
    std::lock_guard lock(shared_.mutex);
    // While a seek runs, its target is reported, because the clock reads unknown until the seek
    // lands.
    if (shared_.seeking.load())
        return Clamp(shared_.seekTarget_us);
    // For example, a duration of 0 (unknown) and a shown end of 10040000 report 10040000; with a
    // known duration of 10000000, Clamp gives 10000000.
    if (shared_.ended.load())
        return Clamp(std::max(shared_.duration_us.load(), shared_.shownEnd_us));
    return Clamp(shared_.clock.Get().value_or(0));
}

std::shared_ptr<const Picture> PlaybackSession::Current() const
{
    std::lock_guard lock(shared_.mutex);
    return shared_.shown;
}

std::int64_t PlaybackSession::DroppedFrames() const
{
    std::lock_guard lock(shared_.mutex);
    return shared_.droppedFrames;
}

// A duration of 0 or less counts as unknown, and only the lower bound applies; for example, -5
// gives 0.
std::int64_t PlaybackSession::Clamp(std::int64_t position_us) const
{
    const std::int64_t end_us = shared_.duration_us.load();
    position_us = std::max<std::int64_t>(0, position_us);
    return end_us > 0 ? std::min(position_us, end_us) : position_us;
}

// Runs on the audio device's thread. It fills all length bytes each time, zeroing what no chunk
// supplied, and reads session state through atomics without the shared mutex.
void PlaybackSession::FillAudio(std::uint8_t* out, int length)
{
    const auto wanted = static_cast<std::size_t>(length);
    std::size_t copied = 0;
    std::int64_t end_us = 0;
    // Nothing plays while paused, while a seek runs, or once the end is
    // reached (sound longer than the picture stays unheard).
    const int serial = shared_.serial.load();
    const bool flowing = shared_.playing.load() && !shared_.seeking.load() && !shared_.ended.load();
    if (flowing && shared_.audioChunks)
        copied = shared_.audioChunks->Read(out, wanted, serial, end_us);
    // Muted sound is still read and drives the clock; only its bytes are zeroed.
    if (shared_.muted.load())
        std::memset(out, 0, copied);
    std::memset(out + copied, 0, wanted - copied);
    shared_.soundCallbacks.fetch_add(1);
    shared_.soundBytesPlayed.fetch_add(static_cast<std::int64_t>(copied));
    // The bytes just handed over are heard after what the device still holds;
    // a seek since they were read has moved the clock to a new serial.
    if (copied > 0)
        shared_.clock.SetFor(serial, end_us - audioLatency_us_);
}

} // namespace media
