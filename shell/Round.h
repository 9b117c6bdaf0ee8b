#pragma once

#include <cmath>

namespace shell {

// Rounds to the nearest integer, ties to the even neighbour (62.5 -> 62,
// 87.5 -> 88). Several visible results of both programs depend on it.
inline long long Round(double value)
{
    return static_cast<long long>(std::nearbyint(value));
}

} // namespace shell
