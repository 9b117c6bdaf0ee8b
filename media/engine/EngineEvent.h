#pragma once

#include <cstdint>
#include <string>

#include "media/engine/MediaInfo.h"
#include "media/engine/PlayerState.h"

namespace media {

// Something the engine tells the user-interface thread.
struct EngineEvent {
    enum class Kind {
        FileOpened,  // `info` of the file just opened
        Position,    // `position_us`
        State,       // `state`
        Picture,     // a new picture is shown (fetch it with CurrentPicture)
        Error,       // `message`: playback went wrong and stopped
    };
    Kind kind = Kind::Position;
    std::int64_t position_us = 0;
    PlayerState state = PlayerState::Stopped;
    MediaInfo info;
    std::string message;
};

} // namespace media
