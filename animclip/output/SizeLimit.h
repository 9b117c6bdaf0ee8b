#pragma once

#include <QString>

namespace animclip {

// A megabyte as the size limit and the estimate count it.
inline constexpr long long kBytesPerMegabyte = 1000 * 1000;
// The range a size limit may take: 10 kB to 2000 MB.
inline constexpr long long kSmallestSizeLimit_bytes = 10 * 1000;
inline constexpr long long kLargestSizeLimit_bytes = 2000 * kBytesPerMegabyte;

// A byte count in megabytes as the window shows it, without the unit: one
// decimal from 1 MB up ("2.1"), two below ("0.35"). Locale-independent.
QString MegabytesText(long long bytes);

} // namespace animclip
