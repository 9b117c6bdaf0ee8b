/*
 * Changes hue and saturation of 8-bit planar YUV frames by turning each U/V pair around the chroma
 * centre with a fixed-point 2×2 matrix; luma is left alone. Apply reads both settings anew for
 * each frame and skips the neutral pair.
 */
#include "media/filters/NativeHue.h"

#include "media/filters/PlanarYuv8.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace media {

namespace {

uint8_t ClampToByte(int value)
{
    return static_cast<uint8_t>(std::clamp(value, 0, 255));
}

// 0x808000 puts the centre 128 back and rounds half up. The sum can be
// negative; >> on a negative int is an arithmetic shift (floor), and any
// negative result clamps to 0 whichever way it was rounded.
void RotateRow(uint8_t* uRow, uint8_t* vRow, int width, ChromaRotation rotation)
{
    for (int x = 0; x < width; ++x) {
        const int u = uRow[x] - 128;
        const int v = vRow[x] - 128;
        // With c = 65536 and s = 0 the sum is 65536·u + 128·65536 + 32768, which shifts back to
        // exactly the input sample.
        uRow[x] = ClampToByte((rotation.c * u - rotation.s * v + 0x808000) >> 16);
        vRow[x] = ClampToByte((rotation.s * u + rotation.c * v + 0x808000) >> 16);
    }
}

} // namespace

ChromaRotation MakeChromaRotation(int hue, int saturation)
{
    const double angle = hue * std::numbers::pi / 100.0;
    const double scale = (saturation + 100) / 100.0;
    ChromaRotation rotation;
    // Rounded to the nearest integer. Examples: hue 50 is a quarter turn, giving s = 65536 and c =
    // 0, so (u, v) becomes (−v, u). Saturation −100 makes the scale 0, so s = c = 0 and every
    // chroma sample becomes 128.
    rotation.s = static_cast<int>(std::floor(std::sin(angle) * 65536.0 * scale + 0.5));
    rotation.c = static_cast<int>(std::floor(std::cos(angle) * 65536.0 * scale + 0.5));
    return rotation;
}

NativeHue::NativeHue(const AdjustmentArguments& arguments)
    : hue_(arguments.first), saturation_(arguments.second)
{
}

int NativeHue::Apply(AVFrame& frame)
{
    const int hue = hue_.Current();
    const int saturation = saturation_.Current();
    if (hue == 0 && saturation == 0)
        return 0;

    // Apply writes in place, so the frame first gets buffers of its own.
    if (const int result = av_frame_make_writable(&frame); result < 0)
        return result;
    const ChromaRotation rotation = MakeChromaRotation(hue, saturation);
    const PlaneView uPlane = ComponentPlane(frame, 1);
    const PlaneView vPlane = ComponentPlane(frame, 2);
    // U and V share one subsampling, so the U plane's size bounds both.
    for (int y = 0; y < uPlane.height; ++y) {
        RotateRow(uPlane.data + static_cast<std::ptrdiff_t>(y) * uPlane.lineSize,
                  vPlane.data + static_cast<std::ptrdiff_t>(y) * vPlane.lineSize,
                  uPlane.width, rotation);
    }
    return 0;
}

} // namespace media
