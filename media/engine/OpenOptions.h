#pragma once

#include <string>

namespace media {

// How a file is opened.
struct OpenOptions {
    bool paused = false;     // show the first picture and wait
    bool muted = false;
    std::string filterText;  // applied to every decoded picture; empty: none
};

} // namespace media
