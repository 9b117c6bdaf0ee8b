/*
 * Holds one adjustment value, clamped to -100..100. When a cell is set, Current refreshes the
 * value from that live cell on each call.
 */
#include "media/filters/AdjustmentSetting.h"

#include "media/filters/LiveCells.h"

#include <algorithm>

namespace media {

int ClampAdjustment(int64_t value)
{
    // Example: 250 becomes 100, and INT64_MIN becomes -100.
    return static_cast<int>(std::clamp<int64_t>(value, AdjustmentSetting::kMinimum,
                                                AdjustmentSetting::kMaximum));
}

AdjustmentSetting::AdjustmentSetting(int64_t value, std::uintptr_t cellAddress)
    : value_(ClampAdjustment(value)), cellAddress_(cellAddress)
{
}

int AdjustmentSetting::Current()
{
    // value_ is overwritten, so the last value read stays in force whenever ReadLiveCell gives
    // nothing.
    if (cellAddress_ != 0) {
        // A withdrawn cell leaves the last value it gave in force.
        if (const auto live = ReadLiveCell(cellAddress_))
            value_ = ClampAdjustment(*live);
    }
    return value_;
}

} // namespace media
