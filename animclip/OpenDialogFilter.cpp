/*
 * Builds the open dialog's filter string from a fixed table of video formats. It hands that table
 * to the shell's builder, along with a label for the combined entry and a trailing catch-all
 * entry.
 */
#include "animclip/OpenDialogFilter.h"

#include "shell/OpenDialogFilter.h"

#include <array>

namespace animclip {
namespace {

using VideoFormat = shell::VideoFileType;

// Each entry pairs a label with patterns separated by semicolons. The whole table goes to the
// builder in this order.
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
    return shell::BuildOpenDialogFilter(QStringLiteral("All Supported Video Formats "), kVideoFormats,
                                        QStringLiteral("|Any Other Video Format (Codec Required)|*.*"));
}

} // namespace animclip
