#pragma once

#include "animclip/output/OutputOptions.h"
#include "animclip/output/RecordingBudget.h"
#include "animclip/output/RecordingGeometry.h"
#include "cropeditor/CropEditorHost.h"
#include "cropeditor/CropFields.h"
#include "cropeditor/PictureGeometry.h"
#include "shell/ProgramWindow.h"

#include <QColor>
#include <QImage>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;
class QSpinBox;
class QTimer;

namespace cropeditor {
class CropEditor;
}
namespace gif {
class TGIFDocument;
}
namespace media {
class TVFMediaPlayer;
}

namespace animclip {

class GifSizeEstimator;
class ProgramWindowOutputHost;

// What the window keeps between its handlers: the open video's length, the
// clip, the play state the commands last set, and the recording geometry.
// Times are milliseconds from the start of the video, sizes pixels.
struct MainState {
    qint32 FDuration = 0;
    qint32 ClipStart = 0;
    qint32 ClipEnd = 0;
    // 0 nothing played yet, 1 playing, 2 paused or stopped. It follows the
    // commands, not the player.
    quint8 PlayState = 0;
    // Playback is confined to the clip: the tick loops it, or ends a
    // recording at its end.
    bool ClipMode = false;
    // PlayerStep is running.
    bool StepBusy = false;

    // The crop (CropLeft, CropTop, CropWidth, CropHeight), GifWidth,
    // GifHeight and the fitted crop size (FitWidth, FitHeight), frozen when
    // a recording starts and used until its GIF is assembled.
    RecordingGeometry Recording;
    // Where the last preview wrote out.gif and out.html.
    QString ResultFolder;
};

// animclip's main window: open a video, play and step through it, mark the
// clip, draw the crop area over the picture and choose the GIF's size and
// rate. The frame, menus, log, error path, settings and close come from the
// shell; the crop frame comes from the crop editor, which works through this
// window as its host.
//
// The handlers live in files by concern: TForm1_layout.cpp (controls and
// menus), TForm1_open.cpp, TForm1_playback.cpp (commands and stepping),
// TForm1_clip.cpp (clip bounds), TForm1_tick.cpp (the 50 ms tick and the
// track bar), TForm1_output.cpp (output settings and the GIF size),
// TForm1_recording.cpp (Start and the frame grab), TForm1_gif.cpp (the GIF
// document, its assembly at the end of a recording, Preview and Save As).
class TForm1 : public shell::ProgramWindow, public cropeditor::CropEditorHost {
    Q_OBJECT
public:
    explicit TForm1(const shell::ProgramContext& context);
    ~TForm1() override;

    // --- handlers ---------------------------------------------------------
    void OpenButtonClick();
    void PlayButtonClick();
    void PauseButtonClick();
    void playtrimmedbuttonClick();
    void StopButtonClick();
    void xPlayButtonClick();
    void xPauseButtonClick();
    void spSkinButton1Click();
    void spSkinButton2Click();
    void spSkinButton3Click();
    void spSkinButton4Click();
    void trimleftbuttonClick();
    void trimrightbuttonClick();
    void trimleftbuttonMouseDown();
    void trimleftbuttonMouseUp();
    void trimrightbuttonMouseDown();
    void trimrightbuttonMouseUp();
    // `Key` is the character typed; Enter (13) commits the edit's time.
    void TimeStartKeyPress(QChar Key);
    void TimeEndKeyPress(QChar Key);
    void VideoTrackBarChange();
    void Timer3Timer();
    void bsSkinSpinEdit1Change();
    void spSkinComboBox2Change();
    void spSkinCheckRadioBox3Click();

    // Recording (TForm1_recording.cpp) and GIF output (TForm1_gif.cpp).
    void StartConvertButtonClick();
    // Ends the recording and assembles the GIF. A failure to write the
    // preview page is not reported here: it reaches the caller (the tick
    // reports it; the Stop button shows it in an error message).
    void StopConvertButtonClick();
    void Timer1Timer();
    void SaveButtonClick();
    // Shows the GIF again; a failure to write the preview page reaches the
    // caller as StopConvertButtonClick's does.
    void PreviewButtonClick();
    // "GIF Size Limit...": the largest GIF file the assembly may write, or
    // none (TForm1_sizelimit.cpp).
    void GifSizeLimit1Click();

    // The keys Left and Right (TForm1_keys.cpp): one frame back or forward.
    void FrameStepLeft();
    void FrameStepRight();

    // --- operations -------------------------------------------------------
    // Moves the position by `step` ms (not clamped) and leaves the video
    // paused; a step asked for while one runs is dropped.
    void PlayerStep(int step);
    // Moves one frame back (`direction` < 0) or forward from the frame shown
    // and leaves the video paused; a step asked for while one runs is dropped.
    void PlayerFrameStep(int direction);
    // What both steps share: dropped while one runs, nothing without a
    // video, `move` then the paused state with the Play button shown, a
    // failure reported as a step's.
    void RunPlayerStep(const std::function<void()>& move);
    // The player's Pause, with its own failure report.
    void PausePlayer() override;
    void SetClipStart(qint32 time_ms);
    void SetClipEnd(qint32 time_ms);
    // The GIF size text's width and height. Nothing when the text has no
    // width ("x" or "*" missing), or when the conversion failed, which is
    // reported.
    std::optional<int> GetGetWidthFromRes(const QString& res);
    std::optional<int> GetGetHeightFromRes(const QString& res);
    // The GIF size a recording may use, read from the "GIF size:" text. A
    // text without a width, or a side outside 1..1024, is refused with a
    // warning naming the accepted form; a failed conversion is reported.
    // Nothing in either case: no recording may start.
    std::optional<QSize> GifSizeForRecording();
    // The memory the frames of one recording may take together; Start
    // refuses a clip whose frames would not fit, and a recording let run
    // past its clip end ends when they are full.
    void SetRecordingBudget(long long budget_bytes) { RecordingBudget_bytes_ = budget_bytes; }
    // Opens `path` as Open Video does after its dialog: dropped files come
    // in here too. A file the player cannot show is refused with a warning
    // and leaves the window as it was.
    void OpenVideoFile(const QString& path);

    // --- state ------------------------------------------------------------
    const MainState& State() const { return state_; }
    const cropeditor::PictureGeometry& Geometry() const { return geometry_; }
    bool VideoIsOpen() const override;
    int Timer1Tag() const { return Timer1Tag_; }
    int Timer3Tag() const { return Timer3Tag_; }
    const QImage& GrabBitmap() const { return GrabBitmap_; }
    const std::vector<QImage>& RecordedBitmaps() const { return RecordedBitmaps_; }
    const gif::TGIFDocument* FImage() const { return FImage_.get(); }
    // The estimate of the GIF's size shown in the caption while recording
    // ("GIF ≈ 2.1–2.6 MB"), empty when none is shown.
    const QString& EstimateText() const { return EstimateText_; }
    // The recording's estimate, while one runs.
    GifSizeEstimator* Estimator() const { return Estimator_.get(); }

    // --- controls ---------------------------------------------------------
    media::TVFMediaPlayer* MediaPlayer1() const { return MediaPlayer1_; }
    QWidget* PanelB() const { return PanelB_; }
    QLabel* LabelStatus() const { return LabelStatus_; }
    QSlider* VideoTrackBar() const { return VideoTrackBar_; }
    QPushButton* PlayButton() const { return PlayButton_; }
    QPushButton* PauseButton() const { return PauseButton_; }
    QPushButton* StartConvertButton() const { return StartConvertButton_; }
    QPushButton* StopConvertButton() const { return StopConvertButton_; }
    QLineEdit* TimeStart() const { return TimeStart_; }
    QLineEdit* TimeEnd() const { return TimeEnd_; }
    const cropeditor::CropFields& CropEdits() const { return cropFields_; }
    QSpinBox* bsSkinSpinEdit1() const { return bsSkinSpinEdit1_; }
    QComboBox* spSkinComboBox2() const { return spSkinComboBox2_; }
    QCheckBox* spSkinCheckRadioBox3() const { return spSkinCheckRadioBox3_; }
    QTimer* Timer1() const { return Timer1_; }
    QTimer* Timer3() const { return Timer3_; }
    cropeditor::CropEditor& CropArea() const { return *cropEditor_; }

    // --- crop editor host -------------------------------------------------
    void LogEvent(const QString& message) override;
    void ReportError(const QString& message, const QString& code) override;
    using ProgramWindow::ReportError;
    bool& SuppressEditChange() override { return SuppressEditChange_; }
    cropeditor::PictureGeometry& Picture() override { return geometry_; }
    int PlayState() const override { return state_.PlayState; }
    void Play() override;

signals:
    // Every seek the window asks of the player, with its target.
    void SeekRequested(int time_ms);

protected:
    void CreateProgramObjects() override;
    void ProgramShow() override;
    void ProgramClose() override;
    void OpenDroppedFile(const QString& path) override;
    void OpenFileFromCommandLine(const QString& path) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Layout: every control with its caption, hint and handler.
    void BuildControls();
    void BuildPlayerArea();
    void BuildPlaybackButtons();
    QGroupBox* BuildInputSettings();
    QGroupBox* BuildOutputSettings();
    void BuildRecordingButtons();
    void BuildMenus();
    void ConnectHandlers();
    // The command of a key outside the fields; false when the key has none.
    bool RunKeyCommand(int key, Qt::KeyboardModifiers modifiers);

    // Open Video, after the file is known.
    bool AcceptVideo(const QString& path);
    void RestorePreviousVideo(const QString& previousPath, int previousPosition_ms);
    void RefuseVideo(const QString& path, const QString& reason);
    void SetDisplayRectangle();

    // Recording.
    // The recording geometry of the crop fields and the GIF size text, or
    // nothing when a recording cannot be made with them (refused with a
    // warning, or reported).
    std::optional<RecordingGeometry> FreezeRecordingGeometry();
    void LogRecordingStart();
    // Starts the estimate of the GIF's size for the recording just started.
    void StartEstimate();
    // Shows the estimate's latest figures in the caption.
    void ShowEstimate();
    // Ends the estimate: its figures for the frames recorded, if it has any;
    // the caption shows the window's name alone again.
    std::optional<long long> EndEstimate();
    void SetCaptionText(const QString& text);
    // The output settings the assembly reads.
    OutputOptions CurrentOutputOptions() const;
    // Runs a handler's work the way the framework reports what escapes a
    // handler: its text in an error message; nothing escapes to Qt.
    void WithDefaultReport(const std::function<void()>& work);
    // `handler` run through WithDefaultReport, to connect to a control.
    std::function<void()> Guarded(void (TForm1::*handler)());

    void SeekPlayer(int time_ms);
    void ShowPlayButton(bool playShown);
    void ShowWarning(const QString& text);
    // Refuses a command: its first line into the log, the whole text as a
    // warning.
    void RefuseWithWarning(const QString& text);
    // The status label's text in a font of `colour`.
    void SetStatus(const QString& text, const QColor& colour);
    // Enter in a time edit: the typed time, or nothing (with a warning) when
    // the text is not a time of day.
    std::optional<qint32> TypedTime(const QLineEdit& edit);

    MainState state_;
    cropeditor::PictureGeometry geometry_;
    bool SuppressEditChange_ = false;
    int Timer1Tag_ = 0;
    int Timer3Tag_ = 0;
    long long RecordingBudget_bytes_ = kRecordingBudget_bytes;
    // The recorded frames are being assembled into the GIF.
    bool Assembling_ = false;
    QImage GrabBitmap_;
    std::vector<QImage> RecordedBitmaps_;
    std::unique_ptr<gif::TGIFDocument> FImage_;
    // Made at Start, ended when the recording ends; works on a thread of
    // its own.
    std::unique_ptr<GifSizeEstimator> Estimator_;
    QString EstimateText_;
    // The log, error path, processing window, dialogs and desktop as the GIF
    // output uses them.
    std::unique_ptr<ProgramWindowOutputHost> OutputHost_;

    // Controls (owned by their Qt parents).
    QLabel* LabelStatus_ = nullptr;
    QWidget* PanelB_ = nullptr;
    media::TVFMediaPlayer* MediaPlayer1_ = nullptr;
    QPushButton* OpenButton_ = nullptr;
    QPushButton* SaveButton_ = nullptr;
    QPushButton* PreviewButton_ = nullptr;
    QSlider* VideoTrackBar_ = nullptr;
    QPushButton* PlayButton_ = nullptr;
    QPushButton* PauseButton_ = nullptr;
    QPushButton* spSkinButton1_ = nullptr;
    QPushButton* spSkinButton2_ = nullptr;
    QPushButton* spSkinButton3_ = nullptr;
    QPushButton* spSkinButton4_ = nullptr;
    QPushButton* trimleftbutton_ = nullptr;
    QPushButton* trimrightbutton_ = nullptr;
    QPushButton* playtrimmedbutton_ = nullptr;
    QLineEdit* TimeStart_ = nullptr;
    QLineEdit* TimeEnd_ = nullptr;
    cropeditor::CropFields cropFields_;
    QSpinBox* bsSkinSpinEdit1_ = nullptr;
    QComboBox* spSkinComboBox2_ = nullptr;
    QCheckBox* spSkinCheckRadioBox3_ = nullptr;
    QCheckBox* bsSkinCheckRadioBox1_ = nullptr;
    QCheckBox* spSkinCheckRadioBox2_ = nullptr;
    QCheckBox* spSkinCheckRadioBox1_ = nullptr;
    QComboBox* spSkinComboBox1_ = nullptr;
    QPushButton* StartConvertButton_ = nullptr;
    QPushButton* StopConvertButton_ = nullptr;
    QTimer* Timer1_ = nullptr;
    QTimer* Timer3_ = nullptr;
    QAction* Openvideo1_ = nullptr;
    QAction* Saveavataras1_ = nullptr;
    QAction* Previewavatar1_ = nullptr;
    QAction* Play1_ = nullptr;
    QAction* Pause1_ = nullptr;
    QAction* Stop1_ = nullptr;
    QAction* StartConverting1_ = nullptr;
    QAction* GifSizeLimit1_ = nullptr;

    // Declared last: goes first, while the player it listens to still exists.
    std::unique_ptr<cropeditor::CropEditor> cropEditor_;
};

} // namespace animclip
