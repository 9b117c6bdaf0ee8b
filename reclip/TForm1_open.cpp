// Open Video: the open dialog, the player's libraries, the preview filters,
// the file into the video panel, and the window taking over the opened file.
#include "reclip/TForm1.h"

#include "cropeditor/CropEditor.h"
#include "media/ffplayer/TFFPlayer.h"
#include "shell/Dialogs.h"

#include <QDir>
#include <QFrame>
#include <QSlider>

#include <exception>

namespace reclip {
namespace {

QString CellAddress(const std::atomic<std::int32_t>& cell)
{
    return QString::number(reinterpret_cast<quintptr>(&cell));
}

} // namespace

void TForm1::OpenButtonClick()
{
    LogEvent(QStringLiteral("-> Open Video is clicked."));
    if (!DialogsSeam().Execute(dlgOpen(), this)) {
        return;
    }
    GettingStartedPanel()->hide();
    state_.FileJustOpened = true;
    if (OpenVideo(dlgOpen().FileName)) {
        SetStatus(QStringLiteral("Status: Ready to convert"), Qt::black);
    }
}

void TForm1::OpenVideoFile(const QString& path)
{
    dlgOpen().FileName = path;
    dlgOpen().Files = QStringList{path};
    GettingStartedPanel()->hide();
    state_.FileJustOpened = true;
    if (OpenVideo(path)) {
        SetStatus(QStringLiteral("Status: Ready to convert"), Qt::black);
    }
}

bool TForm1::OpenVideo(const QString& filename)
{
    if (!LoadPlayerLibraries()) {
        ForgetVideo();
        return false;
    }
    UpdateVideoFilters();
    if (!FFPlayer_->Open(filename, VideoViewPanel_, false)) {
        RefuseOpen(shell::clm::CLM_FFPlayerOpen, FFPlayer_->LastErrMsg());
        ForgetVideo();
        return false;
    }
    return true;
}

void TForm1::ForgetVideo()
{
    // Nothing of the previous video may stay behind a failed open: Start,
    // Play and the time fields see no chosen file, and the next good open
    // starts afresh.
    FFPlayer_->Stop(true);
    dlgOpen().FileName.clear();
    dlgOpen().Files.clear();
    const media::TPlayState lastState = state_.LastPlayerState;
    state_ = MainState{};
    state_.LastPlayerState = lastState == media::psPause ? media::psStop : lastState;
    VideoTrackBar_->setValue(0);
    VideoViewPanel_->repaint();
    SetStatus(QStringLiteral("Status: Awaiting File"), Qt::black);
}

bool TForm1::LoadPlayerLibraries()
{
    const QString libraryFolder = QDir(ProgramFolder()).filePath(QStringLiteral("LibAV"));
    if (!FFPlayer_->AVLibLoaded() && !FFPlayer_->LoadAVLib(libraryFolder, true)) {
        RefuseOpen(shell::clm::CLM_FFPlayerLoadAVLib, FFPlayer_->LastErrMsg());
        return false;
    }
    // The libraries stay loaded for the process; the adjustment filters of
    // this window's player learn its cells once.
    if (!LiveCellsRegistered_) {
        LiveCellsRegistered_ = RegisterLiveCells();
        if (!LiveCellsRegistered_) {
            RefuseOpen(shell::clm::CLM_VF);
        }
    }
    if (!FFPlayer_->SDLLibLoaded() && !FFPlayer_->LoadSDLLib(libraryFolder, QStringLiteral("SDL.dll"))) {
        RefuseOpen(shell::clm::CLM_SDlLibLoad);
        return false;
    }
    return true;
}

bool TForm1::RegisterLiveCells()
{
    // The adjustment filters read these cells for every picture; they must
    // be known to the picture path before a filter text names them.
    bool registered = true;
    for (std::atomic<std::int32_t>* cell : {&FBrightness_, &FContrast_, &FHue_, &FSaturation_}) {
        registered = FFPlayer_->RegisterLiveCell(cell) && registered;
    }
    return registered;
}

void TForm1::UpdateVideoFilters()
{
    try {
        FHue_ = 0;
        FFPlayer_->SetVideoFilters(QStringLiteral("nativeeq=%1:%2:%3:%4, nativehue=%5:%6:%7:%8")
                                       .arg(FBrightness_.load())
                                       .arg(FContrast_.load())
                                       .arg(CellAddress(FBrightness_), CellAddress(FContrast_))
                                       .arg(0)
                                       .arg(FSaturation_.load())
                                       .arg(CellAddress(FHue_), CellAddress(FSaturation_)));
    } catch (const std::exception&) {
        RefuseOpen(shell::clm::CLM_UpadteVideoFilters);
    }
}

void TForm1::FFPlayerFileOpen(qint64 ADuration, int AFrameWidth, int AFrameHeight, int /*AScreenWidth*/,
                              int /*AScreenHeight*/)
{
    // Reopening by Play or Play trimmed part keeps the trim range, the crop
    // area and the adjustments.
    if (!state_.FileJustOpened) {
        return;
    }
    state_.FileJustOpened = false;
    try {
        state_.FDuration = ADuration;
        ResetPictureAdjustments();
        cropEditor_->VideoOpened(AFrameWidth, AFrameHeight);
        resetbuttonClick();
    } catch (const std::exception&) {
        // A file the window cannot take over is refused like one the player
        // cannot open: the window stays usable for the next file.
        RefuseOpen(shell::clm::CLM_FFPlayerFileOpen);
        ForgetVideo();
    }
}

} // namespace reclip
