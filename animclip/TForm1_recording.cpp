// Recording: Start freezes the crop and the GIF size and plays the clip in
// real time; the frame timer Timer1 copies the picture shown into a new
// stored frame once per interval. The tick ends the recording at the clip
// end, the Stop button at any time (TForm1_gif.cpp).
#include "animclip/TForm1.h"

#include "animclip/BusyMark.h"
#include "animclip/output/FrameDelay.h"
#include "animclip/output/FrameGrab.h"
#include "animclip/output/GifSizeEstimator.h"
#include "animclip/output/RecordingBudget.h"
#include "cropeditor/CropEditor.h"
#include "cropeditor/CropField.h"
#include "media/vfplayer/TVFMediaPlayer.h"
#include "shell/Round.h"
#include "shell/TimeText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>

#include <stdexcept>

namespace animclip {
namespace {

constexpr qint64 kShortestClip_ms = 1000;

int Rounded(const cropeditor::CropField* field)
{
    return static_cast<int>(shell::Round(field->value()));
}

QString MiB(long long bytes)
{
    return QString::number((bytes + (1 << 20) - 1) >> 20);
}

} // namespace

void TForm1::StartConvertButtonClick()
{
    LogEvent(QStringLiteral(" ---> Start is clicked."));
    if (state_.StepBusy || Assembling_) {
        return;
    }
    if (static_cast<qint64>(state_.ClipEnd) - state_.ClipStart < kShortestClip_ms) {
        LogEvent(QStringLiteral(" ---> Trimmed part of the video is less than 1 second.\r\n"
                                "Please set larger interval.."));
        ShowWarning(QStringLiteral("Trimmed part of the video is less than 1 second.\nPlease set larger interval."));
        return;
    }
    RecordedBitmaps_.clear();
    if (!VideoIsOpen()) {
        ShowWarning(QStringLiteral("Open video file at first!"));
        LogEvent(QStringLiteral(" ---> File is not open: Open video file at first!"));
        return;
    }
    // The crop and the GIF size are checked before anything changes, so a
    // refused Start leaves the window as it was.
    const std::optional<RecordingGeometry> frozen = FreezeRecordingGeometry();
    if (!frozen) {
        return;
    }

    StopConvertButton_->show();
    SetStatus(QStringLiteral("Status: Converting..."), Qt::red);
    state_.ClipMode = true;
    PlayButton_->setDown(false);
    cropEditor_->setcropareavisible(false);
    state_.Recording = *frozen;
    LogRecordingStart();
    StartEstimate();

    media::TVFMediaPlayer& player = *MediaPlayer1_;
    player.Stop();
    player.Play();
    SeekPlayer(state_.ClipStart);
    // The first frame is taken one interval from now.
    Timer1_->start();
    state_.PlayState = 1;
}

std::optional<RecordingGeometry> TForm1::FreezeRecordingGeometry()
{
    const QRect crop(Rounded(cropFields_.edLeft), Rounded(cropFields_.edTop), Rounded(cropFields_.edWidth),
                     Rounded(cropFields_.edHeight));
    const std::optional<QSize> gifSize = GifSizeForRecording();
    if (!gifSize) {
        return std::nullopt;
    }
    RecordingGeometry geometry;
    try {
        geometry = RecordingGeometry::Freeze(crop, *gifSize, QSize(geometry_.VideoWidth, geometry_.VideoHeight));
    } catch (const std::invalid_argument&) {
        RefuseWithWarning(QStringLiteral("The crop area has no size.\nPlease draw the crop area over the picture."));
        return std::nullopt;
    }

    // Every frame is stored at this size until the assembly: a small crop
    // fitted into a large GIF makes frames far larger than the GIF.
    const QSize stored = geometry.StoredFrameSize();
    if (static_cast<long long>(stored.width()) * stored.height() > kMaxStoredFrame_px) {
        RefuseWithWarning(QStringLiteral("Each recorded frame would be %1 x %2 pixels, more than can be kept.\n"
                                         "Please choose a larger crop area or a smaller GIF size.")
                              .arg(stored.width())
                              .arg(stored.height()));
        return std::nullopt;
    }
    const qint64 clip_ms = static_cast<qint64>(state_.ClipEnd) - state_.ClipStart;
    const long long frames = ExpectedFrames(clip_ms, FrameInterval_ms(bsSkinSpinEdit1_->value()));
    if (frames > FramesWithinBudget(stored, RecordingBudget_bytes_)) {
        RefuseWithWarning(QStringLiteral("The recorded frames would need %1 MiB, more than can be kept.\n"
                                         "Please choose a shorter clip, a lower frame rate, a larger crop area or a "
                                         "smaller GIF size.")
                              .arg(MiB(frames * StoredFrameBytes(stored))));
        return std::nullopt;
    }
    return geometry;
}

void TForm1::LogRecordingStart()
{
    const RecordingGeometry& g = state_.Recording;
    const QString indent(7, u' ');
    LogEvent(QStringLiteral(" --->  Start recording: start time=") + shell::IntToTimeStr(state_.ClipStart) +
             QStringLiteral(", end time=") + shell::IntToTimeStr(state_.ClipEnd));
    LogRaw(indent + QStringLiteral("source width=%1, source heigh=%2").arg(g.VideoWidth).arg(g.VideoHeight));
    LogRaw(indent + QStringLiteral("crop top=%1, crop left=%2, crop height=%3, crop width=%4")
                        .arg(g.CropTop)
                        .arg(g.CropLeft)
                        .arg(g.CropHeight)
                        .arg(g.CropWidth));
    LogRaw(indent + QStringLiteral("frame rate=%1").arg(bsSkinSpinEdit1_->value()));
    LogRaw(indent + QStringLiteral("avatar size=") + spSkinComboBox2_->currentText());
    LogRaw(indent + QStringLiteral("alternation=") +
           (spSkinCheckRadioBox3_->isChecked() ? QStringLiteral("-1") : QStringLiteral("0")));
}

void TForm1::Timer1Timer()
{
    if (Timer1Tag_ != 0) {
        return;
    }
    const BusyMark busy(Timer1Tag_, 1, 0);
    const QSize stored = state_.Recording.StoredFrameSize();
    const long long capacity = FramesWithinBudget(stored, RecordingBudget_bytes_);
    if (capacity > 0 && static_cast<long long>(RecordedBitmaps_.size()) >= capacity) {
        // Playback let past the clip end (Play, Pause) keeps the recording
        // going until Stop; it ends here instead of filling the memory.
        LogEvent(QStringLiteral(" ---> The recorded frames reached the memory limit: the recording ends."));
        WithDefaultReport([this] { StopConvertButtonClick(); });
        return;
    }
    const int n = static_cast<int>(RecordedBitmaps_.size());
    try {
        // The new frame stays in the list, blank, when the grab fails.
        RecordedBitmaps_.emplace_back();
        MediaPlayer1_->Frame_GetCurrent(GrabBitmap_);
        RecordedBitmaps_.back() = GrabFrame(GrabBitmap_, stored);
        if (Estimator_) {
            Estimator_->Offer(RecordedBitmaps_.back());
            ShowEstimate();
        }
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_Timer1Timer, n - 1);
    }
}

} // namespace animclip
