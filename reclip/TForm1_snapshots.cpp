// Snapshots: the picture the player shows, saved as numbered JPG or BMP
// files in the snapshot folder, and the commands of the video panel's
// pop-up menu around them.
#include "reclip/TForm1.h"

#include "media/ffplayer/TFFPlayer.h"
#include "shell/Desktop.h"
#include "shell/Dialogs.h"
#include "shell/FileDialog.h"

#include <QAction>
#include <QDir>
#include <QImage>
#include <QUrl>

namespace reclip {

void TForm1::SnapShotButtonClick()
{
    const QImage picture = FFPlayer_->CurrentFrame();
    if (picture.width() <= 0) {
        // No picture yet.
        return;
    }
    const bool asJpeg = SnapshotFormat_ == 0;
    const QString path = QDir(ScreenShotsFolder_)
                             .filePath(QString::number(SnapshotCounter_) +
                                       (asJpeg ? QStringLiteral(".jpg") : QStringLiteral(".bmp")));
    if (!picture.save(path, asJpeg ? "JPG" : "BMP")) {
        // The number stays free for the next attempt.
        ShowWarning(QStringLiteral("Could not save the snapshot to ") + QDir::toNativeSeparators(path));
        return;
    }
    ++SnapshotCounter_;
}

void TForm1::JPEG1Click()
{
    SnapshotFormat_ = 0;
    JPEG1_->setChecked(true);
}

void TForm1::BMP1Click()
{
    SnapshotFormat_ = 1;
    BMP1_->setChecked(true);
}

void TForm1::OpenSnapshotfolder1Click()
{
    DesktopSeam().OpenUrl(QUrl::fromLocalFile(ScreenShotsFolder_));
}

void TForm1::Changespanshotfolder1Click()
{
    shell::FileDialog spSkinSelectDirectoryDialog1;
    spSkinSelectDirectoryDialog1.mode = shell::FileDialog::Mode::Folder;
    spSkinSelectDirectoryDialog1.Title = QStringLiteral("Select folder");
    spSkinSelectDirectoryDialog1.InitialDir = ScreenShotsFolder_;
    if (DialogsSeam().Execute(spSkinSelectDirectoryDialog1, this)) {
        ScreenShotsFolder_ = spSkinSelectDirectoryDialog1.FileName;
    }
}

} // namespace reclip
