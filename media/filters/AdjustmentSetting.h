// One value of an adjustment filter (brightness, contrast, hue or
// saturation): a fixed value from the filter text, optionally overridden for
// every frame by a live cell.
#pragma once

#include <cstdint>

namespace media {

class AdjustmentSetting {
public:
    static constexpr int kMinimum = -100;
    static constexpr int kMaximum = 100;

    // `value` is clamped to kMinimum..kMaximum. `cellAddress` 0 means no
    // cell; otherwise it must name a registered live cell (see LiveCells.h).
    AdjustmentSetting(int64_t value, std::uintptr_t cellAddress);

    // The value for the next frame: the cell's current value when a cell is
    // set and still registered, else the value in use before; clamped.
    int Current();

    std::uintptr_t CellAddress() const { return cellAddress_; }

private:
    int value_;
    std::uintptr_t cellAddress_;
};

// `value` moved into the range kMinimum..kMaximum of AdjustmentSetting.
int ClampAdjustment(int64_t value);

} // namespace media
