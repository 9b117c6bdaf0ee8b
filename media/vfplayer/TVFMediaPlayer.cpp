/*
 * Gives the TVFMediaPlayer widget its behaviour on top of a MediaPlayer: player_ is the player
 * shown, and each adopted player has its PictureChanged wired to this widget's SetPicture.
 * Info_Probe opens a file in a second, paused player kept in probed_; the next OpenFile takes it
 * over if FilenameOrURL still names that path, and otherwise drops it. openedPath_ records which
 * FilenameOrURL player_ opened, so changing the property makes HasFile false, and Play or
 * Info_Read then opens the new file.
 */
#include "media/vfplayer/TVFMediaPlayer.h"

#include <utility>

namespace media {

namespace {
constexpr qint64 kMicrosecondsPerMillisecond = 1000;

int ToMilliseconds(qint64 time_us)
{
    // Rounds to the nearest millisecond: 1500 us gives (1500+500)/1000 = 2 ms, and 1499 us gives 1
    // ms.
    return static_cast<int>((time_us + kMicrosecondsPerMillisecond / 2) / kMicrosecondsPerMillisecond);
}
} // namespace

TVFMediaPlayer::TVFMediaPlayer(QWidget* parent) : PictureWidget(parent)
{
    Adopt(std::make_unique<MediaPlayer>());
}

void TVFMediaPlayer::Adopt(std::unique_ptr<MediaPlayer> player)
{
    // Any previous player is destroyed here, and its connection to this widget goes with it.
    player_ = std::move(player);
    MediaPlayer* const adopted = player_.get();
    connect(adopted, &MediaPlayer::PictureChanged, this, [this, adopted] { SetPicture(adopted->CurrentPicture()); });
}

// Both checks are needed, because the engine can be open on a path that FilenameOrURL no longer
// names.
bool TVFMediaPlayer::HasFile() const { return player_->IsOpen() && openedPath_ == FilenameOrURL; }

bool TVFMediaPlayer::OpenFile(bool paused)
{
    SetPicture(nullptr);
    // Cleared first, so HasFile stays false until an open succeeds.
    openedPath_.clear();
    if (TakeProbedFile(paused))
        return true;
    OpenOptions options;
    options.paused = paused;
    // Mute follows Audio_Play at every open, since the setting may have changed.
    player_->SetMuted(!Audio_Play);
    if (FilenameOrURL.isEmpty() || !player_->Open(FilenameOrURL, options))
        return false;
    openedPath_ = FilenameOrURL;
    SetPicture(player_->CurrentPicture());
    return true;
}

// The file Info_Probe opened becomes the player's, when it is the one asked
// for; any other probed file is let go.
bool TVFMediaPlayer::TakeProbedFile(bool paused)
{
    // Both probe fields are emptied in every case, so a probed file is used at most once, and a
    // mismatching one closes when `probed` goes out of scope.
    std::unique_ptr<MediaPlayer> probed = std::move(probed_);
    const QString probedPath = std::exchange(probedPath_, QString());
    // Example: probe "a.mp4", then set FilenameOrURL to "b.mp4"; the paths differ, the probe is
    // dropped, and OpenFile opens b.mp4 itself.
    if (!probed || FilenameOrURL.isEmpty() || probedPath != FilenameOrURL || !probed->IsOpen())
        return false;
    Adopt(std::move(probed));
    player_->SetMuted(!Audio_Play);
    // The probe was opened paused, so only a request to play starts it.
    if (!paused)
        player_->Play();
    openedPath_ = FilenameOrURL;
    SetPicture(player_->CurrentPicture());
    return true;
}

TVFProbe TVFMediaPlayer::Info_Probe(const QString& path)
{
    // An earlier probe is discarded even if this one fails.
    probed_.reset();
    probedPath_.clear();
    TVFProbe probe;
    if (path.isEmpty()) {
        probe.reason = QStringLiteral("No file is named");
        return probe;
    }
    auto candidate = std::make_unique<MediaPlayer>();
    candidate->SetMuted(!Audio_Play);
    OpenOptions options;
    options.paused = true;
    if (!candidate->Open(path, options)) {
        probe.reason = candidate->LastError();
        return probe;
    }
    const MediaInfo info = candidate->Info();
    // Duration and size are filled in before the size check, so an unusable file still reports
    // them.
    probe.duration_ms = ToMilliseconds(info.duration_us);
    probe.width = info.width;
    probe.height = info.height;
    if (info.width <= 0 || info.height <= 0) {
        probe.reason = QStringLiteral("The video has no picture size");
        return probe;
    }
    probe.usable = true;
    probed_ = std::move(candidate);
    probedPath_ = path;
    return probe;
}

void TVFMediaPlayer::Stop() { player_->Stop(); }

void TVFMediaPlayer::Close()
{
    player_->Close();
    openedPath_.clear();
    SetPicture(nullptr);
}

void TVFMediaPlayer::Play()
{
    // Without a matching open file, OpenFile(false) both opens the file and starts playing it.
    if (!HasFile()) {
        OpenFile(false);
        return;
    }
    player_->SetMuted(!Audio_Play);
    player_->Play();
}

void TVFMediaPlayer::Pause() { player_->Pause(); }

void TVFMediaPlayer::Frame_Step(int direction) { player_->StepFrame(direction); }

bool TVFMediaPlayer::Info_Read()
{
    if (HasFile())
        return true;
    return OpenFile(true);
}

MediaInfo TVFMediaPlayer::InfoOf(int stream) const
{
    // Only stream 0 exists; any other index, or no open file, gives a value-initialised MediaInfo.
    if (stream != 0 || !player_->IsOpen())
        return MediaInfo{};
    return player_->Info();
}

int TVFMediaPlayer::Info_Video_DurationMSec(int stream) const { return ToMilliseconds(InfoOf(stream).duration_us); }

int TVFMediaPlayer::Info_Video_Width(int stream) const { return InfoOf(stream).width; }

int TVFMediaPlayer::Info_Video_Height(int stream) const { return InfoOf(stream).height; }

int TVFMediaPlayer::Position_Get_Time() const
{
    // Truncates rather than rounds, unlike ToMilliseconds: 1999 us reads as 1 ms.
    return static_cast<int>(player_->Position_us() / kMicrosecondsPerMillisecond);
}

void TVFMediaPlayer::Position_Set_Time(int time_ms)
{
    player_->Seek(static_cast<qint64>(time_ms) * kMicrosecondsPerMillisecond, true);
    // Seek has waited for the frame to be shown, so the picture is set at once, without waiting
    // for PictureChanged.
    SetPicture(player_->CurrentPicture());
}

QString TVFMediaPlayer::Helpful_SecondsToTimeFormatted(int seconds)
{
    const bool negative = seconds < 0;
    // Widened to qint64 before negating, since negating INT_MIN as an int overflows. Example:
    // -3725 gives "-01:02:05".
    const qint64 total = negative ? -static_cast<qint64>(seconds) : seconds;
    const auto twoDigits = [](qint64 value) { return QString::number(value).rightJustified(2, '0'); };
    // Hours do not wrap at 24: 90000 seconds gives "25:00:00".
    return QString(negative ? "-" : "") + twoDigits(total / 3600) + ":" + twoDigits(total / 60 % 60) + ":" +
           twoDigits(total % 60);
}

bool TVFMediaPlayer::Frame_GetCurrent(QImage& bitmap) const
{
    const QImage shown = player_->CurrentImage();
    if (shown.isNull())
        return false;
    // CurrentImage is already a deep copy, so this assignment shares it through QImage's implicit
    // sharing instead of copying it again.
    bitmap = shown;
    return true;
}

} // namespace media
