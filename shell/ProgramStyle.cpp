/*
 * Holds one constant style table for each of the two programs, and StyleOf returns a reference to
 * one of them. The tables live for the whole run, so the reference a window keeps in its style_
 * field never dangles. Each nullptr text means that program writes no log line for that event, and
 * callers such as ProgramWindow::LogLine skip it.
 */
#include "shell/ProgramStyle.h"

#include "shell/StandardFolders.h"

namespace shell {
namespace {

// The first log line is nullptr here, so the log opens with no raw line. The close is logged
// before the program's own close step. Folders are made before the settings are read.
constexpr ProgramStyle kAnimclip{
    .program = Program::Animclip,
    .windowCaption = "Vantorel animclip",
    .dataFolderName = "vantorel-gif-data",
    .firstLogLine = nullptr,
    .logClosedLine = " ---> Log is closed.",
    .exitLine = " ---> Exit is clicked.",
    .switchConverterLine = " ---> Switch Converter is clicked.",
    .onlineGuideLine = " ---> Online Guide is clicked.",
    .supportLine = " ---> Support is clicked.",
    .productPageLine = " ---> Product Page is clicked.",
    .aboutLine = " ---> About Program is clicked.",
    .supportButtonLine = nullptr,
    .closeLine = " ---> Close the program.",
    .logsCloseFirst = true,
    .readsSettingsBeforeFolders = false,
    .makesVantorelFolderAtCreation = true,
    .saveDialogStartFolderId = folder_id::MyPictures,
    .keepsProfileIndex = false,
    .readSettingsFailure = clm::CLM_ReadRegistry,
    .gettingStartedFailure = clm::CLM_GSLoad_animclip,
    .showFoldersFailure = clm::CLM_StandardFoldersCreate,
    .errorFormClientHeight = 135,
};

// The first log line is written raw as soon as the window is built. The log-closed and Exit lines
// are nullptr and produce nothing. The settings are read before the folders are made, and the
// close line follows the settings write.
constexpr ProgramStyle kReclip{
    .program = Program::Reclip,
    .windowCaption = "Vantorel reclip",
    .dataFolderName = "vantorel-flv-profiles",
    .firstLogLine = "FFLOGGER HISTORY:",
    .logClosedLine = nullptr,
    .exitLine = nullptr,
    .switchConverterLine = "-> Switch converter is clicked",
    .onlineGuideLine = "-> Online Guide is clicked",
    .supportLine = "-> Support is clicked",
    .productPageLine = "-> Product Page is clicked",
    .aboutLine = "-> About is clicked",
    .supportButtonLine = "-> Support is clicked",
    .closeLine = "-> Close program.",
    .logsCloseFirst = false,
    .readsSettingsBeforeFolders = true,
    .makesVantorelFolderAtCreation = false,
    .saveDialogStartFolderId = folder_id::MyVideos,
    .keepsProfileIndex = true,
    .readSettingsFailure = clm::CLM_RegistryLoad,
    .gettingStartedFailure = clm::CLM_GSLoad_reclip,
    .showFoldersFailure = clm::CLM_StdFoldersCreate,
    .errorFormClientHeight = 125,
};

} // namespace

const ProgramStyle& StyleOf(Program program)
{
    // Any value other than Program::Animclip gets the kReclip table.
    return program == Program::Animclip ? kAnimclip : kReclip;
}

} // namespace shell
