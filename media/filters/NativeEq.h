// "nativeeq": brightness and contrast on the luma plane.
#pragma once

#include "media/filters/AdjustmentArguments.h"
#include "media/filters/AdjustmentFilter.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace media {

class NativeEq final : public AdjustmentFilter {
public:
    static constexpr std::string_view kName = "nativeeq";
    static constexpr std::string_view kDescription =
        "Software video equalizer(brightness and contrast)";

    // Brightness first, contrast second.
    explicit NativeEq(const AdjustmentArguments& arguments);

    int Apply(AVFrame& frame) override;

private:
    AdjustmentSetting brightness_;
    AdjustmentSetting contrast_;
    int tableBrightness_ = 0;
    int tableContrast_ = 0;
    std::array<uint8_t, 256> table_{};
    bool tableValid_ = false;
};

// What each luma value becomes for `brightness` and `contrast` (both within
// -100..100), by the equalizer's integer formula. Both 0 is not special here;
// the filter itself leaves such frames alone.
std::array<uint8_t, 256> EqualizerTable(int brightness, int contrast);

} // namespace media
