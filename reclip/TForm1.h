#pragma once

#include "cropeditor/CropEditorHost.h"
#include "cropeditor/CropFields.h"
#include "cropeditor/PictureGeometry.h"
#include "media/ffplayer/EncoderRecords.h"
#include "media/ffplayer/TFFEncoder.h"
#include "media/ffplayer/TPlayState.h"
#include "reclip/JobOptions.h"
#include "reclip/TFormat.h"
#include "shell/ProgramWindow.h"

#include <QColor>
#include <QString>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace cropeditor {
class CropEditor;
}
namespace media {
class TFFPlayer;
}

namespace reclip {

class QueueHost;

// What the window keeps between its handlers. Times are microseconds from
// the start of the video, sizes and places pixels. All zero, false or empty
// until a video opens.
struct MainState {
    qint64 FDuration = 0;
    // Last position the player reported (only positions above 0).
    qint64 LastPTS = 0;
    // The part to convert.
    qint64 TrimStart = 0;
    qint64 TrimEnd = 0;
    // Playback loops inside the trimmed part until a trim handle is pressed.
    bool PlayTrimmed = false;
    // The user holds the position bar's button.
    bool TrackDragging = false;
    // The next file-open event comes from Open Video and resets the window.
    bool FileJustOpened = false;
    media::TPlayState LastPlayerState = media::psPlay;
    // The position handler is running; a position arriving meanwhile is dropped.
    bool PositionBusy = false;
    // Trim handle drags: held, positions write the trim time (Live), the next
    // position writes it once more and ends the live updates (Once), and the
    // x inside the handle picture where the drag began.
    bool LeftDragging = false;
    bool RightDragging = false;
    bool LeftLive = false;
    bool RightLive = false;
    bool LeftOnce = false;
    bool RightOnce = false;
    int LeftAnchorX = 0;
    int RightAnchorX = 0;
};

// reclip's main window: open a video, play it, trim it with two handles
// under the position bar, crop it, adjust its picture with a live preview,
// pick an output profile and convert; snapshots of the shown picture. The
// frame, menus, log, error path, settings and close come from the shell; the
// crop frame comes from the crop editor, which works through this window as
// its host.
//
// The handlers live in files by concern: TForm1_layout.cpp (controls and
// menus), TForm1_open.cpp (Open Video and the player's file-open event),
// TForm1_playback.cpp (commands, position and state events, position bar,
// keys), TForm1_trim.cpp (trim handles, buttons, time fields, Reset),
// TForm1_adjust.cpp (brightness, contrast, saturation), TForm1_snapshots.cpp,
// TForm1_profiles.cpp (output profiles and the setting lists) and
// TForm1_convert.cpp (the conversion job, Preview and Save As).
class TForm1 : public shell::ProgramWindow, public cropeditor::CropEditorHost {
    Q_OBJECT
public:
    explicit TForm1(const shell::ProgramContext& context);
    ~TForm1() override;

    // --- opening ----------------------------------------------------------
    void OpenButtonClick();
    // Loads the player module on first use, sets the preview filters and
    // opens `filename` into the video panel. Failures are reported and the
    // window is left as with no video; false then.
    bool OpenVideo(const QString& filename);
    // Opens `path` as Open Video does after its dialog; dropped files come
    // in here too.
    void OpenVideoFile(const QString& path);
    void UpdateVideoFilters();
    void FFPlayerFileOpen(qint64 ADuration, int AFrameWidth, int AFrameHeight, int AScreenWidth,
                          int AScreenHeight);

    // --- playback ---------------------------------------------------------
    void PlayButtonClick();
    void PauseButtonClick();
    void StopButtonClick();
    void StopConvertButtonClick();
    void playtrimmedbuttonClick();
    void FFPlayerPosition(qint64 APTS);
    void FFPlayerState(media::TPlayState AState);
    void VideoTrackBarStartDragButton();
    void VideoTrackBarLastChange();
    // Pause and move one frame back or forward, landing on that frame.
    void StepBackClick();
    void StepForwardClick();
    // Pause and move one second back or forward from the shown picture.
    void StepBackSecondClick();
    void StepForwardSecondClick();
    // Show the picture at the trim start or end.
    void GoToTrimStartClick();
    void GoToTrimEndClick();

    // --- trim timeline ----------------------------------------------------
    void UpdatetrimmedTimeLine();
    void SetTrimStart(qint64 time_us);
    void SetTrimEnd(qint64 time_us);
    void trimleftbuttonClick();
    void trimrightbuttonClick();
    void resetbuttonClick();
    // `Key` is the character typed; Enter (13) commits the field's time.
    void TimeStartKeyPress(QChar Key);
    void TimeEndKeyPress(QChar Key);
    // Handle mouse events; X in the handle picture's coordinates.
    void imgTrimLeftMouseDown(int X);
    void imgTrimLeftMouseMove(int X);
    void imgTrimLeftMouseUp();
    void imgTrimRightMouseDown(int X);
    void imgTrimRightMouseMove(int X);
    void imgTrimRightMouseUp();

    // --- live adjustments -------------------------------------------------
    void edBrightnessChange();
    void edContrastChange();
    void edSaturationChange();

    // --- snapshots --------------------------------------------------------
    void SnapShotButtonClick();
    void OpenSnapshotfolder1Click();
    void Changespanshotfolder1Click();
    void JPEG1Click();
    void BMP1Click();

    // --- output profiles (TForm1_profiles.cpp) ----------------------------
    // Reads the profiles from the data folder; runs at window creation.
    void ReadProfiles();
    // The profile list, with the remembered profile selected; runs at show.
    void FillProfileList();
    void cmbProfileClick();
    // Writes the setting lists' choices into the selected profile.
    void StoreComboChoices();
    // The seven setting lists besides the resolution, each with the
    // profile's choices and its chosen value, in the order they are stored.
    using SettingList = std::tuple<QComboBox*, const QString&, QString&>;
    std::array<SettingList, 7> SettingListsOf(TFormat& profile) const;

    // --- conversion job (TForm1_convert.cpp) ------------------------------
    void StartConvertButtonClick();
    void PreviewButtonClick();
    void SaveButtonClick();
    // The encoder's stop; the end of StopConvertButtonClick.
    void StopConversionJob();
    // The encoder's events: the player follows the input time converted;
    // the end of the last task ends the job and opens its result.
    void FFVCLProgress(const media::TProgressInfo& AInfo);
    void FFVCLTerminate(const media::TTerminateInfo& AInfo);
    const TFormats& Profiles() const { return Profiles_; }
    media::TFFEncoder& FFVCL();
    const media::TInputOptions& JobInput() const { return JobInput_; }
    const media::TOutputOptions& JobOutput() const { return JobOutput_; }
    // Empty until the first job of the run starts.
    const QString& ResultFolder() const { return ResultFolder_; }
    // The file of the last job of this run that ended (finished or stopped);
    // empty before that, during a job, and after a failed one.
    const QString& Result() const { return Result_; }
    // From a job's start until the encoder's end of its last task.
    bool JobRunning() const { return JobRunning_; }
    // What a job is built from, read from the window: the selected profile
    // (with the choices StoreComboChoices put in it), the adjustments, the
    // crop fields and the trimmed part; no result folder. Start and Add to
    // Queue both build their options from it. Throws std::out_of_range
    // without a selected profile.
    JobSettings CurrentJobSettings() const;

    // --- job queue (TForm1_queue.cpp) -------------------------------------
    void AddtoQueue1Click();
    void Queue1Click();
    // Adds `paths` over their whole length with the window's settings.
    void AddFilesToQueue(const QStringList& paths);
    QueueHost& Queue() const { return *queue_; }

    // --- state ------------------------------------------------------------
    const MainState& State() const { return state_; }
    qint64 FDuration() const { return state_.FDuration; }
    qint64 TrimStart() const { return state_.TrimStart; }
    qint64 TrimEnd() const { return state_.TrimEnd; }
    qint64 LastPTS() const { return state_.LastPTS; }
    bool PlayTrimmed() const { return state_.PlayTrimmed; }
    const cropeditor::PictureGeometry& Geometry() const { return geometry_; }
    std::int32_t FBrightness() const { return FBrightness_.load(); }
    std::int32_t FContrast() const { return FContrast_.load(); }
    std::int32_t FSaturation() const { return FSaturation_.load(); }
    // Where snapshots go; the shell's ScreenShots folder until changed.
    const QString& SnapshotFolder() const { return ScreenShotsFolder_; }
    qint32 SnapshotCounter() const { return SnapshotCounter_; }
    quint8 SnapshotFormat() const { return SnapshotFormat_; }
    bool VideoIsOpen() const override;

    // --- controls ---------------------------------------------------------
    media::TFFPlayer& FFPlayer() const { return *FFPlayer_; }
    QFrame* PanelB() const { return PanelB_; }
    QWidget* VideoViewPanel() const { return VideoViewPanel_; }
    QLabel* LabelStatus() const { return LabelStatus_; }
    QSlider* VideoTrackBar() const { return VideoTrackBar_; }
    QLabel* imgTrimLeft() const { return imgTrimLeft_; }
    QLabel* imgTrimRight() const { return imgTrimRight_; }
    QFrame* TrimmedTimeLine() const { return TrimmedTimeLine_; }
    QPushButton* OpenButton() const { return OpenButton_; }
    QPushButton* SaveButton() const { return SaveButton_; }
    QPushButton* PreviewButton() const { return PreviewButton_; }
    QPushButton* PlayButton() const { return PlayButton_; }
    QPushButton* PauseButton() const { return PauseButton_; }
    QPushButton* StopButton() const { return StopButton_; }
    QPushButton* trimleftbutton() const { return trimleftbutton_; }
    QPushButton* trimrightbutton() const { return trimrightbutton_; }
    QPushButton* playtrimmedbutton() const { return playtrimmedbutton_; }
    QPushButton* resetbutton() const { return resetbutton_; }
    QPushButton* StartConvertButton() const { return StartConvertButton_; }
    QPushButton* StopConvertButton() const { return StopConvertButton_; }
    QTabWidget* ConvModePage() const { return ConvModePage_; }
    QLineEdit* TimeStart() const { return TimeStart_; }
    QLineEdit* TimeEnd() const { return TimeEnd_; }
    QSpinBox* edBrightness() const { return edBrightness_; }
    QSpinBox* edContrast() const { return edContrast_; }
    QSpinBox* edSaturation() const { return edSaturation_; }
    const cropeditor::CropFields& CropEdits() const { return cropFields_; }
    cropeditor::CropEditor& CropArea() const { return *cropEditor_; }
    QMenu* spSkinPopupMenu1() const { return spSkinPopupMenu1_; }
    QComboBox* cmbProfile() const { return cmbProfile_; }
    QComboBox* cmbVideoEncoder() const { return cmbVideoEncoder_; }
    QComboBox* cmbFrameRate() const { return cmbFrameRate_; }
    QComboBox* cmbResolution() const { return cmbResolution_; }
    QComboBox* cmbVideoBitrate() const { return cmbVideoBitrate_; }
    QComboBox* cmbAudioEncoder() const { return cmbAudioEncoder_; }
    QComboBox* cmbSampleRate() const { return cmbSampleRate_; }
    QComboBox* cmbAudioBitrate() const { return cmbAudioBitrate_; }
    QComboBox* cmbChannel() const { return cmbChannel_; }

    // --- crop editor host -------------------------------------------------
    void LogEvent(const QString& message) override;
    void ReportError(const QString& message, const QString& code) override;
    using ProgramWindow::ReportError;
    bool& SuppressEditChange() override { return SuppressEditChange_; }
    cropeditor::PictureGeometry& Picture() override { return geometry_; }
    bool PlayerStopped() const override;
    std::optional<QSize> CurrentFrameSize() const override;
    void ResetPictureAdjustments() override;

protected:
    void CreateProgramObjects() override;
    void LoadProgramData() override;
    void ProgramShow() override;
    void ProgramClose() override;
    void OpenDroppedFile(const QString& path) override;
    void OpenFileFromCommandLine(const QString& path) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Layout: every control with its caption, hint and handler.
    void BuildControls();
    void BuildPlayerArea();
    void BuildTrimTimeline();
    void BuildPlaybackButtons();
    void BuildSettingsPages();
    QWidget* BuildEncoderPage();
    QWidget* BuildEditorPage();
    void BuildConvertButtons();
    void BuildMenus();
    void BuildSnapshotMenu();
    void BuildQueueMenu(QMenu* control);
    void ConnectHandlers();
    void PlaceTrimHandles();
    // A mouse event of a trim handle to its handler; true when taken.
    bool FilterTrimHandleMouse(bool left, const QMouseEvent& event);

    // An open or library failure: its error line into the log, as the error
    // path writes it, and the message in a warning box; the window goes on.
    void RefuseOpen(const QString& message, const QString& code);
    template <class... Values>
    void RefuseOpen(const shell::clm::Mark& mark, const Values&... values)
    {
        RefuseOpen(shell::clm::MessageOf(mark, values...), shell::clm::CodeOf(mark));
    }
    bool LoadPlayerLibraries();
    // After a failed open: the window as with no video.
    void ForgetVideo();
    // Ends a Start whose report closed the window.
    bool StartGoesOn() const { return !Closing(); }
    // The job's share of the window's title and status while it runs.
    void ShowJobProgress(const media::TProgressInfo& info);
    void EndJobDisplay();
    // The result's extension, or the selected profile's before a result.
    QString SaveExtension() const;
    // A warning when the profile file gave nothing usable, shown at start.
    void WarnAboutProfileFile();
    bool RegisterLiveCells();
    // A file has been chosen in the open dialog.
    bool FileChosen() const;
    bool ChosenFileExists() const;

    // The time a handle's Left stands for, and the Left of a time.
    qint64 TimeOfHandleLeft(int left) const;
    int HandleLeftOfTime(qint64 time_us) const;
    int HandleLeftOfBar() const;
    void SeekPlayer(qint64 time_us, bool waitForSeekEnd);
    void ReleaseTrimHandle(bool& dragging, bool& once);
    void StepFrames(int direction);
    void StepSeconds(int direction);
    // While paused, the shown picture is decoded and filtered again so that
    // a change of the adjustments shows at once.
    void ShowAdjustmentsOnPausedPicture();
    void StopPlayback();
    // The text of the status label in a font of `colour`.
    void SetStatus(const QString& text, const QColor& colour);
    void ShowWarning(const QString& text);
    void SetAdjustmentField(QSpinBox* field, int value);

    MainState state_;
    cropeditor::PictureGeometry geometry_;
    bool SuppressEditChange_ = false;
    // The live cells the preview filters read for every picture; FHue stays 0.
    std::atomic<std::int32_t> FBrightness_{0};
    std::atomic<std::int32_t> FContrast_{0};
    std::atomic<std::int32_t> FSaturation_{0};
    std::atomic<std::int32_t> FHue_{0};
    bool LiveCellsRegistered_ = false;

    // Snapshots.
    QString ScreenShotsFolder_;
    qint32 SnapshotCounter_ = 0;
    quint8 SnapshotFormat_ = 0;

    // Conversion job state
    // The output profiles, in file order, for the whole run.
    TFormats Profiles_;
    // Created on first use; the records of the job it runs are reset at
    // every Start.
    std::unique_ptr<media::TFFEncoder> FFVCL_;
    media::TInputOptions JobInput_;
    media::TOutputOptions JobOutput_;
    QString ResultFolder_;
    QString Result_;
    bool JobRunning_ = false;
    // Wall time of the running job, for the time left in the title.
    qint64 JobStartedMs_ = 0;
    QString IdleTitle_;
    // Set while reading the profiles when Formats.dat gave nothing usable.
    bool ProfileFileGarbled_ = false;
    // The input time the encoder has reached, where the player was last
    // sent, and a target that waits while the player is still seeking (a
    // newer one replaces it).
    qint64 ProgressPTS_ = 0;
    qint64 LastProgressSeek_ = 0;
    std::optional<qint64> PendingProgressSeek_;
    void ConnectSettingLists();
    QString ResultFile() const;
    bool FillOptionBlock();
    void SendPlayerToProgress();

    // Controls (owned by their Qt parents).
    media::TFFPlayer* FFPlayer_ = nullptr;
    QFrame* PanelB_ = nullptr;
    QWidget* VideoViewPanel_ = nullptr;
    QLabel* LabelStatus_ = nullptr;
    QSlider* VideoTrackBar_ = nullptr;
    QLabel* imgTrimLeft_ = nullptr;
    QLabel* imgTrimRight_ = nullptr;
    QFrame* TrimmedTimeLine_ = nullptr;
    QPushButton* OpenButton_ = nullptr;
    QPushButton* SaveButton_ = nullptr;
    QPushButton* PreviewButton_ = nullptr;
    QPushButton* PlayButton_ = nullptr;
    QPushButton* PauseButton_ = nullptr;
    QPushButton* StopButton_ = nullptr;
    QPushButton* trimleftbutton_ = nullptr;
    QPushButton* trimrightbutton_ = nullptr;
    QPushButton* playtrimmedbutton_ = nullptr;
    QPushButton* resetbutton_ = nullptr;
    QPushButton* StartConvertButton_ = nullptr;
    QPushButton* StopConvertButton_ = nullptr;
    QTabWidget* ConvModePage_ = nullptr;
    QLineEdit* TimeStart_ = nullptr;
    QLineEdit* TimeEnd_ = nullptr;
    QSpinBox* edBrightness_ = nullptr;
    QSpinBox* edContrast_ = nullptr;
    QSpinBox* edSaturation_ = nullptr;
    cropeditor::CropFields cropFields_;
    QComboBox* cmbProfile_ = nullptr;
    QComboBox* cmbVideoEncoder_ = nullptr;
    QComboBox* cmbFrameRate_ = nullptr;
    QComboBox* cmbResolution_ = nullptr;
    QComboBox* cmbVideoBitrate_ = nullptr;
    QComboBox* cmbAudioEncoder_ = nullptr;
    QComboBox* cmbSampleRate_ = nullptr;
    QComboBox* cmbAudioBitrate_ = nullptr;
    QComboBox* cmbChannel_ = nullptr;
    QAction* OpenVideo1_ = nullptr;
    QAction* Previewresult1_ = nullptr;
    QAction* Saveresultas1_ = nullptr;
    QAction* Play1_ = nullptr;
    QAction* Pause1_ = nullptr;
    QAction* Stop1_ = nullptr;
    QAction* Snapshot1_ = nullptr;
    QAction* StartConverting1_ = nullptr;
    QAction* AddtoQueue1_ = nullptr;
    QAction* Queue1_ = nullptr;
    // The job queue, its runner and its window; made at creation.
    std::unique_ptr<QueueHost> queue_;
    QMenu* spSkinPopupMenu1_ = nullptr;
    QAction* SnapShotButton_ = nullptr;
    QAction* OpenSnapshotfolder1_ = nullptr;
    QAction* Changespanshotfolder1_ = nullptr;
    QAction* JPEG1_ = nullptr;
    QAction* BMP1_ = nullptr;

    // Declared last: goes first, while the panel it works on still exists.
    std::unique_ptr<cropeditor::CropEditor> cropEditor_;
};

} // namespace reclip
