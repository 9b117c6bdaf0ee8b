#pragma once

#include "shell/CodeLineMarks.h"
#include "shell/Program.h"

namespace shell {

// Everything the shell does differently for the two programs: the log lines
// of the shell's commands (each in its program's arrow style, nullptr where
// the program writes none), the failure pairs that differ, sizes and the
// order of the creation and close steps.
struct ProgramStyle {
    Program program;
    const char* windowCaption;
    const char* dataFolderName; // beside the program file

    // Events log.
    const char* firstLogLine; // raw line that opens the log
    const char* logClosedLine;

    // Shell command log lines.
    const char* exitLine;
    const char* switchConverterLine;
    const char* onlineGuideLine;
    const char* supportLine;
    const char* productPageLine;
    const char* aboutLine;
    const char* supportButtonLine;

    // Close sequence: animclip logs before stopping the player, reclip after
    // writing the settings.
    const char* closeLine;
    bool logsCloseFirst;

    // Window creation.
    bool readsSettingsBeforeFolders;
    bool makesVantorelFolderAtCreation;
    int saveDialogStartFolderId;
    bool keepsProfileIndex; // "recentprofileind"

    clm::Mark readSettingsFailure;
    clm::Mark gettingStartedFailure;
    clm::Mark showFoldersFailure;

    int errorFormClientHeight;
};

const ProgramStyle& StyleOf(Program program);

} // namespace shell
