// The arguments of "nativeeq" and "nativehue": two or four decimal integers
// separated by ':' - two values and, optionally, a live cell for each.
#pragma once

#include "media/filters/AdjustmentSetting.h"

#include <optional>
#include <string>
#include <string_view>

namespace media {

struct AdjustmentArguments {
    AdjustmentSetting first;  // brightness or hue
    AdjustmentSetting second; // contrast or saturation
};

// Reads "a:b" or "a:b:cellA:cellB". Values outside -100..100 are clamped; a
// cell of 0 means none, any other cell must be a registered live cell. On
// failure returns nullopt and a one-line reason naming `filterName`.
std::optional<AdjustmentArguments> ParseAdjustmentArguments(std::string_view filterName,
                                                            std::string_view arguments,
                                                            std::string& error);

} // namespace media
