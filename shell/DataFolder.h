#pragma once

#include "shell/Program.h"

#include <QString>

namespace shell {

// The data folder that ships beside each program file:
// "vantorel-gif-data" beside animclip, "vantorel-flv-profiles" beside reclip.
QString DataFolderPath(const QString& programFolder, Program program);

// A file of that folder, e.g. "logo.bmp", "gs.bmp", "guide.html".
QString DataFilePath(const QString& programFolder, Program program, const QString& fileName);

} // namespace shell
