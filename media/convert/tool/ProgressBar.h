#pragma once

#include <cstdint>
#include <string>

namespace media {

// One line of media-convert's progress bar for a terminal:
// "[#########...........]  45%  00:00:12 left". The time left comes from the
// rate so far (converted media time against wall time); it is "--:--:--"
// until there is a rate to go by. `total_us` <= 0: no percentage is known.
std::string ProgressBarLine(std::int64_t converted_us, std::int64_t total_us, double elapsed_s, int barWidth = 30);

} // namespace media
