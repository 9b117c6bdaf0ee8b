/*
 * Assembles the pipe-separated open-dialog filter from a table of video types.
 */
#include "shell/OpenDialogFilter.h"

namespace shell {

QString BuildOpenDialogFilter(const QString& allTitle, std::span<const VideoFileType> types, const QString& extraEntry)
{
    // Types {Video, "*.avi; *.mp4"} and {Flash, "*.flv"} with allTitle "All" give "All|*.avi;
    // *.mp4;*.flv;|Video (*.avi; *.mp4)|*.avi; *.mp4;|Flash (*.flv)|*.flv;".
    QString filter = allTitle + u'|';
    for (const VideoFileType& type : types) {
        filter += QLatin1String(type.patterns) + u';';
    }
    filter += extraEntry;
    for (const VideoFileType& type : types) {
        const QLatin1String patterns(type.patterns);
        filter += u'|' + QLatin1String(type.description) + QStringLiteral(" (") + patterns + QStringLiteral(")|") +
                  patterns + u';';
    }
    return filter;
}

} // namespace shell
