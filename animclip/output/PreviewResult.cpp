#include "animclip/output/PreviewResult.h"

#include "animclip/output/SaveGifFile.h"
#include "shell/Folders.h"

#include <QDir>

namespace animclip {
namespace {

const char kNoGifToPreview[] = "There is no GIF yet. Please convert before to preview!";

// Makes "Tavrelin" and "Tavrelin/Vantorel" under application data where
// missing and returns the second; reports when it is not a folder
// afterwards. Nothing is made when the system has no application-data
// folder: the path would then start at the file-system root.
QString MakeResultFolder(OutputHost& host)
{
    const QString appData = host.ApplicationDataFolder();
    const QStringList levels{QStringLiteral("Tavrelin"), QStringLiteral("Vantorel")};
    if (appData.isEmpty()) {
        host.ReportError(shell::clm::CLM_GetSpecialPath_AppData);
        return u'/' + levels.join(u'/');
    }
    const QString folder = shell::MakeFolders(appData, levels);
    if (!shell::IsFolder(folder)) {
        host.ReportError(shell::clm::CLM_GetSpecialPath_AppData);
    }
    return folder;
}

} // namespace

QByteArray PreviewPageBytes()
{
    return QByteArrayLiteral(
        "<html><head><title>Result of Conversion</title></head>\r\n"
        "<body>\r\n"
        "<div align=\"center\">The video clip was successfully converted to animated GIF!<br>\r\n"
        "Click \"Save As...\" button on the program window and choose where to save the picture.<br><br>\r\n"
        "<img src=\"out.gif\"><br><br>\r\n"
        "</body></html>\r\n");
}

QString PreviewResult(OutputHost& host, gif::TGIFDocument* FImage)
{
    if (!FImage || FImage->Empty()) {
        host.ShowWarning(QLatin1String(kNoGifToPreview));
        host.CloseProcessingWindow();
        return {};
    }

    const QString ResultFolder = MakeResultFolder(host);
    if (host.Closing()) {
        return {};
    }

    const QString gifPath = ResultFolder + QStringLiteral("/out.gif");
    try {
        SaveGifFile(*FImage, gifPath);
    } catch (const std::exception&) {
        host.ReportError(shell::clm::CLM_GIFSave1, QDir::toNativeSeparators(gifPath));
        if (host.Closing()) {
            return {};
        }
    }

    // The page names the GIF relatively, so it shows the file beside it.
    const QString pagePath = ResultFolder + QStringLiteral("/out.html");
    try {
        ReplaceFileContents(pagePath, PreviewPageBytes());
    } catch (const std::exception& failure) {
        throw PreviewPageError(failure.what());
    }

    host.CloseProcessingWindow();
    host.OpenDocument(pagePath);
    return ResultFolder;
}

} // namespace animclip
