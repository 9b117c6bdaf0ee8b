// "nativehue": hue rotation and saturation on the chroma planes.
#pragma once

#include "media/filters/AdjustmentArguments.h"
#include "media/filters/AdjustmentFilter.h"

#include <string_view>

namespace media {

// The fixed-point rotation that hue and saturation give: each chroma pair
// (u, v), centred on 0, becomes (c·u − s·v, s·u + c·v) / 65536.
struct ChromaRotation {
    int s = 0;
    int c = 65536;
};

// hue turns the chroma by hue × π / 100 radians, saturation scales it by
// (saturation + 100) / 100; both within -100..100.
ChromaRotation MakeChromaRotation(int hue, int saturation);

class NativeHue final : public AdjustmentFilter {
public:
    static constexpr std::string_view kName = "nativehue";
    static constexpr std::string_view kDescription =
        "Software video equalizer(hue and saturation)";

    // Hue first, saturation second.
    explicit NativeHue(const AdjustmentArguments& arguments);

    int Apply(AVFrame& frame) override;

private:
    AdjustmentSetting hue_;
    AdjustmentSetting saturation_;
};

} // namespace media
