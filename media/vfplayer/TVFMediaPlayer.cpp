#include "media/vfplayer/TVFMediaPlayer.h"

namespace media {

namespace {
constexpr qint64 kMicrosecondsPerMillisecond = 1000;
}

TVFMediaPlayer::TVFMediaPlayer(QWidget* parent) : PictureWidget(parent)
{
    connect(&player_, &MediaPlayer::PictureChanged, this, [this] { SetPicture(player_.CurrentPicture()); });
}

bool TVFMediaPlayer::HasFile() const { return player_.IsOpen() && openedPath_ == FilenameOrURL; }

bool TVFMediaPlayer::OpenFile(bool paused)
{
    SetPicture(nullptr);
    openedPath_.clear();
    OpenOptions options;
    options.paused = paused;
    player_.SetMuted(!Audio_Play);
    if (FilenameOrURL.isEmpty() || !player_.Open(FilenameOrURL, options))
        return false;
    openedPath_ = FilenameOrURL;
    SetPicture(player_.CurrentPicture());
    return true;
}

void TVFMediaPlayer::Stop() { player_.Stop(); }

void TVFMediaPlayer::Close()
{
    player_.Close();
    openedPath_.clear();
    SetPicture(nullptr);
}

void TVFMediaPlayer::Play()
{
    if (!HasFile()) {
        OpenFile(false);
        return;
    }
    player_.SetMuted(!Audio_Play);
    player_.Play();
}

void TVFMediaPlayer::Pause() { player_.Pause(); }

bool TVFMediaPlayer::Info_Read()
{
    if (HasFile())
        return true;
    return OpenFile(true);
}

MediaInfo TVFMediaPlayer::InfoOf(int stream) const
{
    if (stream != 0 || !player_.IsOpen())
        return MediaInfo{};
    return player_.Info();
}

int TVFMediaPlayer::Info_Video_DurationMSec(int stream) const
{
    return static_cast<int>((InfoOf(stream).duration_us + kMicrosecondsPerMillisecond / 2) /
                            kMicrosecondsPerMillisecond);
}

int TVFMediaPlayer::Info_Video_Width(int stream) const { return InfoOf(stream).width; }

int TVFMediaPlayer::Info_Video_Height(int stream) const { return InfoOf(stream).height; }

int TVFMediaPlayer::Position_Get_Time() const
{
    return static_cast<int>(player_.Position_us() / kMicrosecondsPerMillisecond);
}

void TVFMediaPlayer::Position_Set_Time(int time_ms)
{
    player_.Seek(static_cast<qint64>(time_ms) * kMicrosecondsPerMillisecond, true);
    SetPicture(player_.CurrentPicture());
}

QString TVFMediaPlayer::Helpful_SecondsToTimeFormatted(int seconds)
{
    const bool negative = seconds < 0;
    const qint64 total = negative ? -static_cast<qint64>(seconds) : seconds;
    const auto twoDigits = [](qint64 value) { return QString::number(value).rightJustified(2, '0'); };
    return QString(negative ? "-" : "") + twoDigits(total / 3600) + ":" + twoDigits(total / 60 % 60) + ":" +
           twoDigits(total % 60);
}

bool TVFMediaPlayer::Frame_GetCurrent(QImage& bitmap) const
{
    const QImage shown = player_.CurrentImage();
    if (shown.isNull())
        return false;
    bitmap = shown;
    return true;
}

} // namespace media
