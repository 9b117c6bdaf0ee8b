// The conversion job, Preview and Save As.
#include "reclip/TForm1.h"

#include "cropeditor/CropFields.h"
#include "media/ffplayer/TFFPlayer.h"
#include "reclip/JobOptions.h"
#include "shell/Dialogs.h"
#include "shell/Desktop.h"
#include "shell/Round.h"
#include "shell/StandardFolders.h"
#include "shell/TimeText.h"
#include "shell/CaptionBar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSaveFile>
#include <QDateTime>
#include <QSpinBox>
#include <QStorageInfo>
#include <QUrl>

#include <algorithm>
#include <stdexcept>

namespace reclip {
namespace {

const QString kNoResultToPreview = QStringLiteral("There is no FLV yet. Please convert before to preview!");
const QString kNoResultToSave = QStringLiteral("There is no FLV yet. Please convert before to save!");
const QString kStillConverting =
    QStringLiteral("The conversion is still running. Please wait until it is done, or stop it.");

// A folder a save dialog may start in and a file may be saved to: an
// existing, writable folder on an ordinary file system (not one the kernel
// makes up, such as /proc, whose files block a reader).
bool OrdinaryWritableFolder(const QString& path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.isWritable()) {
        return false;
    }
    static const QList<QByteArray> kernelFileSystems{"proc",   "sysfs",    "devtmpfs", "devpts",  "debugfs",
                                                     "tracefs", "securityfs", "cgroup", "cgroup2", "pstore",
                                                     "bpf",    "configfs", "fusectl",  "mqueue", "binfmt_misc"};
    const QStorageInfo storage(path);
    return storage.isValid() && !kernelFileSystems.contains(storage.fileSystemType());
}

// The folder `path`, made when it is missing; true when it exists afterwards.
bool MakeFolder(const QString& path)
{
    if (!QFileInfo(path).isDir()) {
        QDir().mkdir(path);
    }
    return QFileInfo(path).isDir();
}

// A file whose every write permission bit is off: the user has marked it
// read-only, whoever may still be allowed to write it.
bool MarkedReadOnly(const QString& path)
{
    const QFileInfo info(path);
    // The mode bits only: WriteUser says what this process may do.
    constexpr QFile::Permissions kAnyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return info.exists() && !(info.permissions() & kAnyWrite);
}

// Copies `source` to `target` through a temporary file beside the target,
// which replaces the target only when the whole copy has been written.
bool CopyOver(const QString& source, const QString& target)
{
    if (MarkedReadOnly(target) || QFileInfo(target).isDir()) {
        return false;
    }
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        return false;
    }
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) {
        return false;
    }
    constexpr qint64 kChunk = 1 << 20;
    while (!in.atEnd()) {
        const QByteArray chunk = in.read(kChunk);
        if (chunk.isEmpty() && in.error() != QFileDevice::NoError) {
            out.cancelWriting();
            break;
        }
        if (out.write(chunk) != chunk.size()) {
            out.cancelWriting();
            break;
        }
    }
    return out.commit();
}

} // namespace

media::TFFEncoder& TForm1::FFVCL()
{
    if (!FFVCL_) {
        FFVCL_ = std::make_unique<media::TFFEncoder>();
        connect(FFVCL_.get(), &media::TFFEncoder::OnProgress, this, &TForm1::FFVCLProgress);
        connect(FFVCL_.get(), &media::TFFEncoder::OnTerminate, this, &TForm1::FFVCLTerminate);
        // A progress seek held back while the player was seeking goes out
        // once that seek has shown its picture.
        connect(FFPlayer_, &media::TFFPlayer::OnPosition, this, [this] { SendPlayerToProgress(); });
    }
    return *FFVCL_;
}

QString TForm1::ResultFile() const
{
    return Result_;
}

QString TForm1::SaveExtension() const
{
    if (!Result_.isEmpty()) {
        return QStringLiteral(".") + QFileInfo(Result_).suffix();
    }
    const int index = cmbProfile_->currentIndex();
    return index >= 0 && index < static_cast<int>(Profiles_.size())
               ? Profiles_[static_cast<std::size_t>(index)].FormatExt
               : QString();
}

void TForm1::StartConvertButtonClick()
{
    LogEvent(QStringLiteral("-> Start is clicked"));
    if (!FileChosen()) {
        return;
    }
    if (FFVCL_ && FFVCL_->Working()) {
        // One job at a time: the running one goes on untouched.
        return;
    }
    if (FFPlayer_->PlayState() == media::psPlay || FFPlayer_->PlayState() == media::psPause) {
        StopButtonClick();
    }
    StoreComboChoices();
    // A report the user confirmed has closed the window: nothing starts.
    if (!StartGoesOn()) {
        return;
    }

    FFVCL().ClearTasks();
    media::InitInputOptions(JobInput_);
    media::InitOutputOptions(JobOutput_);

    const QString appData = GetSpecialPath(shell::folder_id::AppData);
    const bool tavrelin = MakeFolder(appData + QStringLiteral("/Tavrelin"));
    ResultFolder_ = appData + QStringLiteral("/Tavrelin/") + QStringLiteral("Vantorel");
    if (appData.isEmpty() || !tavrelin || !MakeFolder(ResultFolder_)) {
        ReportError(shell::clm::CLM_OutDir);
    }

    if (!StartGoesOn() || !FillOptionBlock()) {
        return;
    }
    FFVCL().Start(1);
}

JobSettings TForm1::CurrentJobSettings() const
{
    const int index = cmbProfile_->currentIndex();
    if (index < 0 || index >= static_cast<int>(Profiles_.size())) {
        throw std::out_of_range("no profile is selected");
    }
    JobSettings settings;
    settings.Profile = Profiles_[static_cast<std::size_t>(index)];
    settings.Brightness = edBrightness_->value();
    settings.Contrast = edContrast_->value();
    settings.Saturation = edSaturation_->value();
    settings.CropLeft = static_cast<int>(shell::Round(cropFields_.edLeft->value()));
    settings.CropTop = static_cast<int>(shell::Round(cropFields_.edTop->value()));
    settings.CropWidth = static_cast<int>(shell::Round(cropFields_.edWidth->value()));
    settings.CropHeight = static_cast<int>(shell::Round(cropFields_.edHeight->value()));
    settings.VideoWidth = geometry_.VideoWidth;
    settings.VideoHeight = geometry_.VideoHeight;
    settings.TrimStart_us = state_.TrimStart;
    settings.TrimEnd_us = state_.TrimEnd;
    return settings;
}

// The job's options, its task and the start of its display. False when the
// job ends here without starting the encoder.
bool TForm1::FillOptionBlock()
{
    try {
        JobSettings settings = CurrentJobSettings();
        settings.ResultFolder = ResultFolder_;
        try {
            FillJobOptions(settings, JobInput_, JobOutput_);
        } catch (const FittingError& error) {
            // The encoder has nothing to say about a shape that cannot be
            // fitted; an empty error box would leave the user guessing.
            const QString reason = FFVCL().LastErrMsg();
            ReportError(shell::clm::CLM_SetCropFilters, reason.isEmpty() ? QString::fromUtf8(error.what()) : reason);
            return false;
        }

        if (FFVCL().AddTask(FFPlayer_->FileName(), JobInput_) < 0) {
            ReportError(shell::clm::CLM_AddTask, FFVCL().LastErrMsg());
            return false;
        }
        if (!FFVCL().SetOutputFile(0, JobOutput_.FileName, JobOutput_)) {
            ReportError(shell::clm::CLM_SetOutputFile, FFVCL().LastErrMsg());
            return false;
        }

        StopConvertButton_->show();
        JobRunning_ = true;
        Result_.clear();
        JobStartedMs_ = QDateTime::currentMSecsSinceEpoch();
        SetStatus(QStringLiteral("Status: Converting..."), Qt::red);
        FFPlayer_->SetMute(true);
        PlayButtonClick();
        FFPlayer_->Pause();
        ProgressPTS_ = 0;
        LastProgressSeek_ = 0;
        PendingProgressSeek_.reset();

        LogEvent(QStringLiteral("-> Begin converting ") + JobOutput_.FileName + QStringLiteral(" with parameters:"));
        for (const QString& line : JobLogLines(JobOutput_)) {
            LogRaw(line);
        }
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_SetOutParameters);
        // A task whose options are not all set is not run: a failure the
        // user was told of must not be followed by a conversion.
        if (!JobRunning_) {
            return false;
        }
    }
    return true;
}

void TForm1::FFVCLProgress(const media::TProgressInfo& AInfo)
{
    ProgressPTS_ = JobInput_.TimeStart > 0 ? JobInput_.TimeStart + AInfo.CurrentDuration : AInfo.CurrentDuration;
    ShowJobProgress(AInfo);
    if (ProgressPTS_ == LastProgressSeek_) {
        return;
    }
    LastProgressSeek_ = ProgressPTS_;
    // The newest target replaces one still waiting for the player.
    PendingProgressSeek_ = ProgressPTS_;
    SendPlayerToProgress();
}

void TForm1::SendPlayerToProgress()
{
    if (!PendingProgressSeek_ || FFPlayer_->Seeking()) {
        return;
    }
    const qint64 target = *PendingProgressSeek_;
    PendingProgressSeek_.reset();
    // The key frame at or before the converted time: one picture to decode
    // per look, so following the job costs it next to nothing.
    FFPlayer_->Seek(target, media::sfKeyFrame, false);
}

void TForm1::ShowJobProgress(const media::TProgressInfo& info)
{
    if (!JobRunning_) {
        return;
    }
    // The converted time, whatever picture the player can show for it.
    LabelStatus_->setText(QStringLiteral("Converting ") + shell::Int64toTimeString(ProgressPTS_) +
                          QStringLiteral(" / ") + shell::Int64toTimeString(state_.FDuration));
    const qint64 total = info.TotalDuration > 0 ? info.TotalDuration : JobOutput_.TimeLength;
    if (total <= 0 || info.CurrentDuration <= 0) {
        return;
    }
    const qint64 done = std::min(info.CurrentDuration, total);
    const int percent = static_cast<int>(done * 100 / total);
    const qint64 elapsed_ms = QDateTime::currentMSecsSinceEpoch() - JobStartedMs_;
    const qint64 left_ms = elapsed_ms * (total - done) / done;
    const QString title = QStringLiteral("%1% - %2 left - ").arg(percent).arg(shell::Int64toTimeString(left_ms * 1000)) +
                          IdleTitle_;
    setWindowTitle(title);
    Caption()->SetCaption(title);
}

void TForm1::EndJobDisplay()
{
    JobRunning_ = false;
    PendingProgressSeek_.reset();
    setWindowTitle(IdleTitle_);
    Caption()->SetCaption(IdleTitle_);
}

void TForm1::FFVCLTerminate(const media::TTerminateInfo& AInfo)
{
    if (AInfo.TaskIndex >= 0 && FFVCL().TasksCount() == AInfo.TaskIndex + 1) {
        EndJobDisplay();
        // A failed job has no result; a finished or stopped one has.
        const QString result = JobOutput_.FileName;
        Result_ = AInfo.Exception ? QString() : result;
        SetStatus(QStringLiteral("Status: Conversion done"), Qt::black);
        LogEvent(QStringLiteral("-> Conversion complete."));
        StopConvertButton_->hide();
        FFPlayer_->Stop(false);
        if (!Result_.isEmpty()) {
            LogEvent(QStringLiteral("-> Result file: ") + QDir::toNativeSeparators(Result_));
            if (!DesktopSeam().OpenUrl(QUrl::fromLocalFile(Result_))) {
                ShowWarning(QStringLiteral("The result could not be opened with its associated program: ") +
                            QDir::toNativeSeparators(Result_));
            }
        }
    }
    if (AInfo.Exception) {
        ReportError(shell::clm::CLM_FFVCLException, AInfo.ExceptionMsg);
    }
}

void TForm1::StopConversionJob()
{
    if (FFVCL_) {
        FFVCL_->Stop(true);
    }
}

void TForm1::PreviewButtonClick()
{
    LogEvent(QStringLiteral("-> Preview is clicked"));
    if (JobRunning_) {
        ShowWarning(kStillConverting);
        return;
    }
    try {
        const QString result = ResultFile();
        if (!result.isEmpty() && QFileInfo(result).isFile()) {
            DesktopSeam().OpenUrl(QUrl::fromLocalFile(result));
        } else {
            ShowWarning(kNoResultToPreview);
        }
    } catch (const std::exception&) {
        ReportError(shell::clm::CLM_PreviewConvertedFLV);
    }
}

void TForm1::SaveButtonClick()
{
    LogEvent(QStringLiteral("-> Save As... clicked"));
    if (JobRunning_) {
        ShowWarning(kStillConverting);
        return;
    }
    const QString ext = SaveExtension();
    shell::FileDialog& dialog = dlgSave();
    const QString keptFolder = dialog.FileName.isEmpty() ? dialog.InitialDir : QFileInfo(dialog.FileName).path();
    if (!OrdinaryWritableFolder(keptFolder)) {
        dialog.FileName.clear();
        dialog.InitialDir = GetSpecialPath(shell::folder_id::Documents);
    }
    // The folder of the last successful save is kept; a failed or cancelled
    // one leaves it as it was.
    const shell::FileDialog kept = dialog;
    dialog.mode = shell::FileDialog::Mode::Save;
    dialog.Title = QStringLiteral("Save file");
    dialog.Filter = QStringLiteral("*") + ext + QStringLiteral("|*") + ext;
    if (!DialogsSeam().Execute(dialog, this)) {
        dialog = kept;
        return;
    }
    QString target = dialog.FileName;
    if (QFileInfo(target).suffix().isEmpty() && !ext.isEmpty()) {
        // A typed name without a type gets the result's.
        target += ext;
    }
    const QString result = ResultFile();
    if (result.isEmpty() || !QFileInfo(result).isFile()) {
        dialog = kept;
        ShowWarning(kNoResultToSave);
        return;
    }
    bool copied = false;
    try {
        copied = CopyOver(result, target);
    } catch (const std::exception&) {
        copied = false;
    }
    if (!copied) {
        dialog = kept;
        ReportError(shell::clm::CLM_FLVCopy, target);
        return;
    }
    dialog.FileName = target;
    DialogsSeam().ShowMessage(this, QStringLiteral("Vantorel"),
                              QStringLiteral("Flash Video was successfully saved to ") + target,
                              shell::MessageKind::Information);
    LogEvent(QStringLiteral("-> Flash Video was successfully saved to ") + target);
}

} // namespace reclip
