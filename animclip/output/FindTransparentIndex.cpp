#include "animclip/output/FindTransparentIndex.h"

#include <array>
#include <cstddef>

namespace animclip {
namespace {

// Which of the 256 indices some pixel of the frame uses. One pass over the
// pixels instead of one per candidate entry: a 1024 x 1024 frame would
// otherwise be scanned up to 256 times.
std::array<bool, 256> UsedIndices(const gif::TGIFSubImage& frame)
{
    std::array<bool, 256> used{};
    if (frame.Empty()) {
        return used;
    }
    const std::uint8_t* pixels = frame.Data();
    const std::size_t count = static_cast<std::size_t>(frame.Width()) * static_cast<std::size_t>(frame.Height());
    for (std::size_t i = 0; i < count; ++i) {
        used[pixels[i]] = true;
    }
    return used;
}

} // namespace

int FindTransparentIndex(const gif::TGIFSubImage& frame, gif::TColor colour)
{
    const gif::TGIFColorMap& map = frame.ActiveColorMap();
    std::array<bool, 256> used{};
    bool scanned = false;
    for (int i = 0; i < map.Count(); ++i) {
        if (gif::RGB2Color(map.Colors(i)) != colour) {
            continue;
        }
        if (!scanned) {
            used = UsedIndices(frame);
            scanned = true;
        }
        if (used[static_cast<std::size_t>(i)]) {
            return i;
        }
    }
    return -1;
}

} // namespace animclip
