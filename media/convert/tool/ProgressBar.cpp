/*
 * Draws a fixed-width text bar with a percentage and a time-left estimate scaled from the wall
 * time so far.
 */
#include "media/convert/tool/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace media {

namespace {

std::string ClockText(double seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return "--:--:--";
    // Hours are not wrapped, so a long estimate shows as e.g. 100:00:00.
    const auto whole = static_cast<long long>(std::llround(seconds));
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, whole / 60 % 60, whole % 60);
    return text;
}

} // namespace

std::string ProgressBarLine(std::int64_t converted_us, std::int64_t total_us, double elapsed_s, int barWidth)
{
    const double fraction =
        total_us > 0 ? std::clamp(static_cast<double>(converted_us) / static_cast<double>(total_us), 0.0, 1.0) : 0.0;
    // 4.5 s of 10 s at width 30: fraction 0.45, 13 cells filled (truncated), shown as 45%.
    const int filled = static_cast<int>(fraction * barWidth);
    std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                       std::string(static_cast<std::size_t>(barWidth - filled), '.') + "]";
    char percent[16];
    std::snprintf(percent, sizeof percent, " %3d%%", static_cast<int>(fraction * 100));
    line += percent;
    double left_s = -1;
    if (total_us > 0 && converted_us > 0 && elapsed_s > 0)
        left_s = elapsed_s * static_cast<double>(total_us - std::min(converted_us, total_us)) /
                 static_cast<double>(converted_us);
    return line + "  " + ClockText(left_s) + " left";
}

} // namespace media
