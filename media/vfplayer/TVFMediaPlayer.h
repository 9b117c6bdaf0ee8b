#pragma once

#include <QImage>
#include <QString>

#include <memory>

#include "media/qt/MediaPlayer.h"
#include "media/qt/PictureWidget.h"

namespace media {

// Where the player takes its media from; only files are played.
enum TVFSourceMode { SM_File, SM_URL };

// The renderer setting of the player; the picture is always painted by Qt,
// the setting is kept for the window's sake.
enum TVFVideoRenderer { VR_VideoRenderer, VR_VMR7, VR_VMR9, VR_EVR };

// What a file tells before it is shown: whether the player can show it and,
// if not, why.
struct TVFProbe {
    bool usable = false;
    QString reason; // why it cannot be shown; empty when usable
    int duration_ms = 0;
    int width = 0;
    int height = 0;
};

// The media player of animclip: a widget that shows the picture (fitted,
// aspect kept, centred on black), plays the file named by FilenameOrURL and
// grabs the picture shown. Times are milliseconds; "stream 0" is the first
// video stream. Mouse presses, moves and releases on the picture come out as
// MouseDown, MouseMove and MouseUp.
class TVFMediaPlayer : public PictureWidget {
    Q_OBJECT
public:
    explicit TVFMediaPlayer(QWidget* parent = nullptr);

    // Settings the window writes. They change nothing in how a file plays,
    // except Audio_Play (false plays without sound).
    bool Loop = false;
    bool Screen_Stretch = false;
    bool Audio_Play = true;
    TVFSourceMode Source_Mode = SM_File;
    QString Audio_Output_Device;
    TVFVideoRenderer Screen_VideoRenderer = VR_VMR9;
    bool Debug_Mode = false;
    bool Video_Effects_Enabled = false;
    int Screen_Zoom_Ratio = 0;
    int Screen_Zoom_ShiftX = 0;
    int Screen_Zoom_ShiftY = 0;

    // The file to play; while it is empty no video is open.
    QString FilenameOrURL;

    void Stop();   // pauses where it is; the picture stays
    void Close();  // releases the file; the picture goes
    void Play();   // opens FilenameOrURL when needed, then plays
    void Pause();

    // Opens FilenameOrURL (paused, its first picture shown) and reads its
    // information. False when it cannot be opened; LastErrorText tells why.
    bool Info_Read();
    // Opens `path` beside the file open now, which goes on undisturbed, and
    // tells whether it can be shown (a file without a picture size cannot).
    // A usable file stays open: the next Info_Read or Play with that
    // FilenameOrURL takes it over instead of opening it again.
    TVFProbe Info_Probe(const QString& path);
    int Info_Video_DurationMSec(int stream) const;
    int Info_Video_Width(int stream) const;
    int Info_Video_Height(int stream) const;

    bool Filter_Supported_VMR9() const { return true; }
    void Video_Effects_Clear() {}

    // Current position, 0 when nothing is open.
    int Position_Get_Time() const;
    // Seeks to `time_ms` (not clamped: before the start shows the first
    // frame, past the end the last) and returns once that frame is shown.
    // A paused player stays paused.
    void Position_Set_Time(int time_ms);
    // One frame forward (`direction` > 0) or back from the frame shown, paused
    // there; returns once it is shown. Position_Get_Time is then its time.
    void Frame_Step(int direction);

    // Whole seconds as hours:minutes:seconds, each at least two digits.
    static QString Helpful_SecondsToTimeFormatted(int seconds);

    // Puts a copy of the picture shown, at the video's size, into `bitmap`;
    // leaves `bitmap` untouched (and returns false) when there is none.
    bool Frame_GetCurrent(QImage& bitmap) const;

    QString LastErrorText() const { return player_->LastError(); }
    MediaPlayer& Player() { return *player_; }

private:
    bool OpenFile(bool paused);
    bool TakeProbedFile(bool paused);
    void Adopt(std::unique_ptr<MediaPlayer> player);
    bool HasFile() const;
    MediaInfo InfoOf(int stream) const;

    std::unique_ptr<MediaPlayer> player_;
    QString openedPath_;
    // A file opened by Info_Probe, waiting to be taken over.
    std::unique_ptr<MediaPlayer> probed_;
    QString probedPath_;
};

} // namespace media
