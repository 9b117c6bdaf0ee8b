// Open Video: the open dialog (or a dropped file), the player handed the
// file, the picture's place in the panel, the clip reset to the whole video
// and the crop frame around the whole picture.
#include "animclip/TForm1.h"

#include "animclip/DisplayRectangle.h"
#include "cropeditor/CropEditor.h"
#include "media/vfplayer/TVFMediaPlayer.h"
#include "shell/Dialogs.h"
#include "shell/Round.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QSignalBlocker>
#include <QSlider>

namespace animclip {

void TForm1::OpenButtonClick()
{
    LogEvent(QStringLiteral(" ---> Open is clicked."));
    if (!DialogsSeam().Execute(dlgOpen(), this)) {
        return;
    }
    OpenVideoFile(dlgOpen().FileName);
}

void TForm1::OpenVideoFile(const QString& path)
{
    // A file the player cannot show is turned away before anything changes,
    // so the video open so far stays open (and playing, if it was). A file it
    // can show stays open for the player to take over.
    const media::TVFProbe probed = MediaPlayer1_->Info_Probe(path);
    if (!probed.usable) {
        RefuseVideo(path, probed.reason);
        return;
    }
    if (!AcceptVideo(path)) {
        return;
    }

    VideoTrackBar_->setEnabled(true);
    GettingStartedPanel()->hide();
    GrabBitmap_ = QImage(geometry_.VideoWidth, geometry_.VideoHeight, QImage::Format_RGB32);
    GrabBitmap_.fill(Qt::black);
    // The track bar counts whole seconds.
    VideoTrackBar_->setMaximum(static_cast<int>(shell::Round(state_.FDuration / 1000.0)));
    SetDisplayRectangle();
    LogEvent(QStringLiteral(" ---> Open file ") + QFileInfo(path).fileName());
    LabelStatus_->setText(QStringLiteral("Status: Ready to convert"));
    SetClipEnd(state_.FDuration);
    SetClipStart(0);
    state_.ClipMode = false;

    // The new video stands still at its start, whatever the last one did.
    state_.PlayState = 2;
    ShowPlayButton(true);
    {
        const QSignalBlocker quiet(VideoTrackBar_);
        VideoTrackBar_->setValue(0);
    }

    cropEditor_->setcropareavisible(true);
    cropEditor_->FilloutEdits(true, true);
}

// Hands the file to the player and reads its length and picture size. When
// the player cannot open it after all, the previous video comes back and the
// file is refused.
bool TForm1::AcceptVideo(const QString& path)
{
    media::TVFMediaPlayer& player = *MediaPlayer1_;
    const QString previousPath = player.FilenameOrURL;
    const int previousPosition_ms = player.Position_Get_Time();

    player.Stop();
    player.Close();
    player.Screen_Zoom_Ratio = 0;
    player.Screen_Zoom_ShiftX = 0;
    player.Screen_Zoom_ShiftY = 0;
    player.FilenameOrURL = path;
    const bool read = player.Info_Read();
    const int width = player.Info_Video_Width(0);
    const int height = player.Info_Video_Height(0);
    if (!read || width <= 0 || height <= 0) {
        const QString reason = read ? QStringLiteral("The video has no picture size") : player.LastErrorText();
        RestorePreviousVideo(previousPath, previousPosition_ms);
        RefuseVideo(path, reason);
        return false;
    }
    player.Audio_Play = true;
    player.Source_Mode = media::SM_File;
    player.Audio_Output_Device = QStringLiteral("Default DirectSound Device");
    player.Screen_VideoRenderer = player.Filter_Supported_VMR9() ? media::VR_VMR9 : media::VR_VideoRenderer;
    player.Debug_Mode = false;
    player.Video_Effects_Enabled = true;
    player.Video_Effects_Clear();

    state_.FDuration = player.Info_Video_DurationMSec(0);
    geometry_.VideoWidth = width;
    geometry_.VideoHeight = height;
    return true;
}

void TForm1::RestorePreviousVideo(const QString& previousPath, int previousPosition_ms)
{
    media::TVFMediaPlayer& player = *MediaPlayer1_;
    player.Close();
    player.FilenameOrURL = previousPath;
    if (previousPath.isEmpty()) {
        return;
    }
    if (!player.Info_Read()) {
        // The previous file is gone too: no video is open any more.
        player.FilenameOrURL.clear();
        return;
    }
    SeekPlayer(previousPosition_ms);
    // It comes back paused.
    if (state_.PlayState == 1) {
        state_.PlayState = 2;
        ShowPlayButton(true);
    }
}

void TForm1::RefuseVideo(const QString& path, const QString& reason)
{
    LogEvent(QStringLiteral(" ---> Could not open file ") + QFileInfo(path).fileName() + QStringLiteral(": ") + reason);
    ShowWarning(QStringLiteral("The video cannot be opened.\n") + reason + u'.');
}

void TForm1::SetDisplayRectangle()
{
    const QRect display =
        DisplayRectangleOf(PanelB_->size(), QSize(geometry_.VideoWidth, geometry_.VideoHeight));
    geometry_.DisplayLeft = display.left();
    geometry_.DisplayTop = display.top();
    geometry_.DisplayWidth = display.width();
    geometry_.DisplayHeight = display.height();
}

} // namespace animclip
