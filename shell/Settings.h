#pragma once

#include "shell/ProgramStyle.h"

#include <QtGlobal>

#include <functional>

namespace shell {

struct FileDialog;

// The settings both programs keep under the current user: on Windows the
// registry key HKEY_CURRENT_USER\Software\Tavrelin\Vantorel, elsewhere the
// native settings file of organisation "Tavrelin", application "Vantorel".
struct SettingsValues {
    qint32 userid = 0; // installation number, made once at the first close
    qint32 recentprofileind = 0; // reclip's profile index
    // animclip's GIF size limit in bytes; 0 when there is none.
    qint32 GifSizeLimit = 0;
};

// Reads the settings into `values` and the two dialogs' start folders. With
// no stored settings nothing is read. A start folder that is not an existing
// directory becomes `documentsFolder()`: the save dialog's always, the open
// dialog's only when one was stored. Returns false when a value could not be
// read; the values after it are then left unread.
bool ReadSettings(const ProgramStyle& style, SettingsValues& values, FileDialog& dlgOpen, FileDialog& dlgSave,
                  const std::function<QString()>& documentsFolder);

// Writes the settings, first making `values.userid` when it is 0. The save
// dialog's folder is written only when it holds a file name, the open
// dialog's only when it holds a chosen file. Returns false when the values
// could not be stored; a store that cannot even be opened is left alone and
// counts as done.
bool WriteSettings(const ProgramStyle& style, SettingsValues& values, const FileDialog& dlgOpen,
                   const FileDialog& dlgSave);

// A new installation number, 0 to 9999999.
qint32 NewUserId();

} // namespace shell
