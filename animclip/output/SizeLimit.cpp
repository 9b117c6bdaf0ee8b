/*
 * Formats a byte count as decimal megabytes, giving two decimals below 1 MB so small limits keep
 * their digits.
 */
#include "animclip/output/SizeLimit.h"

namespace animclip {

QString MegabytesText(long long bytes)
{
    const double megabytes = static_cast<double>(bytes) / kBytesPerMegabyte;
    return QString::number(megabytes, 'f', megabytes >= 1.0 ? 1 : 2);
}

} // namespace animclip
