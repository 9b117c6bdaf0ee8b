/*
 * Joins the program folder with the data folder name from the program's style, and a file name
 * under that, always with forward slashes.
 */
#include "shell/DataFolder.h"

#include "shell/ProgramStyle.h"

namespace shell {

QString DataFolderPath(const QString& programFolder, Program program)
{
    return programFolder + u'/' + QLatin1String(StyleOf(program).dataFolderName);
}

QString DataFilePath(const QString& programFolder, Program program, const QString& fileName)
{
    return DataFolderPath(programFolder, program) + u'/' + fileName;
}

} // namespace shell
