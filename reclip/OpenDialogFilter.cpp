/*
 * Supplies the video file filter of the open dialog. A fixed table of type names and their
 * wildcard patterns is handed, together with a leading label for all supported formats, to the
 * shared filter builder.
 */
#include "reclip/OpenDialogFilter.h"

#include "shell/OpenDialogFilter.h"

#include <array>

namespace reclip {
namespace {

using shell::VideoFileType;

// Patterns within an entry are separated by "; ", and the array's size follows from its 17
// entries.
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
    return shell::BuildOpenDialogFilter(QStringLiteral("All Supported Formats "), VideoFileTypes);
}

} // namespace reclip
