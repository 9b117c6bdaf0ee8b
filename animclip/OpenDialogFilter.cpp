#include "animclip/OpenDialogFilter.h"

#include <array>

namespace animclip {
namespace {

struct VideoFormat {
    const char* name;
    const char* pattern;
};

constexpr std::array kVideoFormats{
    VideoFormat{"AVI files", "*.avi"},
    VideoFormat{"MPEG-4 files", "*.mp4; *.m4v"},
    VideoFormat{"MPEG files", "*.mpg; *.mpeg"},
    VideoFormat{"Windows Media Video", "*.wmv"},
    VideoFormat{"QuickTime", "*.mov"},
    VideoFormat{"3GP", "*.3gp"},
};

} // namespace

QString OpenDialogFilter()
{
    QString filter = QStringLiteral("All Supported Video Formats |");
    for (const VideoFormat& format : kVideoFormats) {
        filter += QLatin1String(format.pattern) + u';';
    }
    filter += QStringLiteral("|Any Other Video Format (Codec Required)|*.*");
    for (const VideoFormat& format : kVideoFormats) {
        const QLatin1String pattern(format.pattern);
        filter += u'|' + QLatin1String(format.name) + QStringLiteral(" (") + pattern + QStringLiteral(")|") + pattern +
                  u';';
    }
    return filter;
}

} // namespace animclip
