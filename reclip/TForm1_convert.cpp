// The conversion job, Preview and Save As.
#include "reclip/TForm1.h"

#include "cropeditor/CropFields.h"
#include "media/ffplayer/TFFPlayer.h"
#include "reclip/JobOptions.h"
#include "shell/Dialogs.h"
#include "shell/Desktop.h"
#include "shell/Round.h"
#include "shell/StandardFolders.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>
#include <QSpinBox>
#include <QUrl>

#include <stdexcept>

namespace reclip {
namespace {

const QString kNoResultToPreview = QStringLiteral("There is no FLV yet. Please convert before to preview!");
const QString kNoResultToSave = QStringLiteral("There is no FLV yet. Please convert before to save!");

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
    const int index = cmbProfile_->currentIndex();
    if (ResultFolder_.isEmpty() || index < 0 || index >= static_cast<int>(Profiles_.size())) {
        return {};
    }
    return ResultFolder_ + QStringLiteral("/out") + Profiles_[static_cast<std::size_t>(index)].FormatExt;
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

    FFVCL().ClearTasks();
    media::InitInputOptions(JobInput_);
    media::InitOutputOptions(JobOutput_);

    const QString appData = GetSpecialPath(shell::folder_id::AppData);
    const bool tavrelin = MakeFolder(appData + QStringLiteral("/Tavrelin"));
    ResultFolder_ = appData + QStringLiteral("/Tavrelin/") + QStringLiteral("Vantorel");
    if (appData.isEmpty() || !tavrelin || !MakeFolder(ResultFolder_)) {
        ReportError(shell::clm::CLM_OutDir);
    }

    if (!FillOptionBlock()) {
        return;
    }
    FFVCL().Start(1);
}

// The job's options, its task and the start of its display. False when the
// job ends here without starting the encoder.
bool TForm1::FillOptionBlock()
{
    try {
        const int index = cmbProfile_->currentIndex();
        if (index < 0 || index >= static_cast<int>(Profiles_.size())) {
            throw std::out_of_range("no profile is selected");
        }
        JobSettings settings;
        settings.Profile = Profiles_[static_cast<std::size_t>(index)];
        settings.ResultFolder = ResultFolder_;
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
    }
    return true;
}

void TForm1::FFVCLProgress(const media::TProgressInfo& AInfo)
{
    ProgressPTS_ = JobInput_.TimeStart > 0 ? JobInput_.TimeStart + AInfo.CurrentDuration : AInfo.CurrentDuration;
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

void TForm1::FFVCLTerminate(const media::TTerminateInfo& AInfo)
{
    if (AInfo.TaskIndex >= 0 && FFVCL().TasksCount() == AInfo.TaskIndex + 1) {
        PendingProgressSeek_.reset();
        SetStatus(QStringLiteral("Status: Conversion done"), Qt::black);
        LogEvent(QStringLiteral("-> Conversion complete."));
        StopConvertButton_->hide();
        FFPlayer_->Stop(false);
        DesktopSeam().OpenUrl(QUrl::fromLocalFile(JobOutput_.FileName));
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
    const int index = cmbProfile_->currentIndex();
    const QString ext = index >= 0 && index < static_cast<int>(Profiles_.size())
                            ? Profiles_[static_cast<std::size_t>(index)].FormatExt
                            : QString();
    shell::FileDialog& dialog = dlgSave();
    dialog.mode = shell::FileDialog::Mode::Save;
    dialog.Title = QStringLiteral("Save file");
    dialog.Filter = QStringLiteral("*") + ext + QStringLiteral("|*") + ext;
    if (!DialogsSeam().Execute(dialog, this)) {
        return;
    }
    const QString target = dialog.FileName;
    const QString result = ResultFile();
    if (result.isEmpty() || !QFileInfo(result).isFile()) {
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
        ReportError(shell::clm::CLM_FLVCopy, target);
        return;
    }
    DialogsSeam().ShowMessage(this, QStringLiteral("Vantorel"),
                              QStringLiteral("Flash Video was successfully saved to ") + target,
                              shell::MessageKind::Information);
    LogEvent(QStringLiteral("-> Flash Video was successfully saved to ") + target);
}

} // namespace reclip
