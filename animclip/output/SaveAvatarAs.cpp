/*
 * Runs Save As against an OutputHost. Without a GIF it warns and stops. Otherwise it stops the
 * frame timer, asks for a name and saves through SaveGifFile, ending either with a success message
 * or with the CLM_GIFSave2 error.
 */
#include "animclip/output/SaveAvatarAs.h"

#include "animclip/output/GifFileName.h"
#include "animclip/output/SaveGifFile.h"

#include <QDir>

namespace animclip {
namespace {

const char kNoGifToSave[] = "There is no GIF yet. Please convert before to save!";

} // namespace

void SaveAvatarAs(OutputHost& host, gif::TGIFDocument* FImage)
{
    host.LogEvent(QStringLiteral(" ---> Save is clicked."));
    if (!FImage || FImage->Empty()) {
        host.LogEvent(QStringLiteral(" ---> ") + QLatin1String(kNoGifToSave));
        host.ShowWarning(QLatin1String(kNoGifToSave));
        return;
    }
    // The timer is stopped before the dialog opens and stays stopped if the user cancels.
    host.DisableFrameTimer();

    const std::optional<QString> chosen = host.AskSaveFileName();
    // An empty name is handled like a cancel.
    if (!chosen || chosen->isEmpty()) {
        return;
    }
    // The path is fixed once, so the save, the report and both messages name the same file.
    const QString name = QDir::toNativeSeparators(WithGifExtension(*chosen));
    try {
        SaveGifFile(*FImage, name);
    } catch (const std::exception&) {
        host.ReportError(shell::clm::CLM_GIFSave2, name);
        return;
    }
    host.ShowMessage(QStringLiteral("GIF was successfully saved to ") + name);
    host.LogEvent(QStringLiteral(" ---> GIF is successfuly saved to ") + name);
}

} // namespace animclip
