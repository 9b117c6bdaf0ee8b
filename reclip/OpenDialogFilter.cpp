#include "reclip/OpenDialogFilter.h"

#include <array>

namespace reclip {
namespace {

struct VideoFileType {
    const char* description;
    const char* patterns;
};

constexpr std::array VideoFileTypes{
    VideoFileType{"MOD files", "*.mod"},
    VideoFileType{"High-definition files", "*.mts; *.ts; *m2ts; *.tp"},
    VideoFileType{"AVI files", "*.avi"},
    VideoFileType{"MPEG-4 files", "*.mp4; *.m4v"},
    VideoFileType{"MPEG files", "*.mpg; *.mpeg"},
    VideoFileType{"3GP files", "*.3gp; *.3g2"},
    VideoFileType{"Windows Media Video", "*.wmv; *.asf"},
    VideoFileType{"Real Media files", "*.rm; *.rmvb"},
    VideoFileType{"Video CD files", "*.dat"},
    VideoFileType{"Quick Time files", "*.mov"},
    VideoFileType{"Flash Video files", "*.flv; *.f4v"},
    VideoFileType{"Matroska files", "*.mkv"},
    VideoFileType{"Digital Video files", "*.dv"},
    VideoFileType{"NUT files", "*.nut"},
    VideoFileType{"Raw h.264 video files", "*.h.264"},
    VideoFileType{"Nullsoft Stream Video", "*.nsv"},
    VideoFileType{"Video Object files", "*.vob"},
};

} // namespace

QString OpenDialogFilter()
{
    QString filter = QStringLiteral("All Supported Formats |");
    for (const VideoFileType& type : VideoFileTypes) {
        filter += QLatin1String(type.patterns) + u';';
    }
    for (const VideoFileType& type : VideoFileTypes) {
        const QLatin1String patterns(type.patterns);
        filter += u'|' + QLatin1String(type.description) + QStringLiteral(" (") + patterns + QStringLiteral(")|") +
                  patterns + u';';
    }
    return filter;
}

} // namespace reclip
