#include "media/filters/NativeEq.h"

#include "media/filters/PlanarYuv8.h"

#include <algorithm>

namespace media {

std::array<uint8_t, 256> EqualizerTable(int brightness, int contrast)
{
    // With both values clamped to -100..100 every product and quotient below
    // has non-negative operands, so truncating division and >> agree with
    // their mathematical floor and no sign question arises.
    const int k = (contrast + 100) * 65536 / 100;
    const int offset = (brightness + 100) * 511 / 200 - 128 - k / 512;
    std::array<uint8_t, 256> table{};
    for (int p = 0; p < 256; ++p)
        table[p] = static_cast<uint8_t>(std::clamp(((p * k) >> 16) + offset, 0, 255));
    return table;
}

NativeEq::NativeEq(const AdjustmentArguments& arguments)
    : brightness_(arguments.first), contrast_(arguments.second)
{
}

int NativeEq::Apply(AVFrame& frame)
{
    const int brightness = brightness_.Current();
    const int contrast = contrast_.Current();
    // The formula maps every sample one lower at 0, 0; the neutral setting
    // must leave the picture exactly as it is.
    if (brightness == 0 && contrast == 0)
        return 0;

    if (!tableValid_ || brightness != tableBrightness_ || contrast != tableContrast_) {
        table_ = EqualizerTable(brightness, contrast);
        tableBrightness_ = brightness;
        tableContrast_ = contrast;
        tableValid_ = true;
    }

    if (const int result = av_frame_make_writable(&frame); result < 0)
        return result;
    const PlaneView luma = ComponentPlane(frame, 0);
    for (int y = 0; y < luma.height; ++y) {
        uint8_t* const row = luma.data + static_cast<std::ptrdiff_t>(y) * luma.lineSize;
        for (int x = 0; x < luma.width; ++x)
            row[x] = table_[row[x]];
    }
    return 0;
}

} // namespace media
