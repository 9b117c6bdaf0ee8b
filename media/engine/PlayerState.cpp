/*
 * Turns each PlayerState into the short word the programs see; a value outside the enumeration
 * gets "unknown".
 */
#include "media/engine/PlayerState.h"

namespace media {

const char* PlayerStateName(PlayerState state)
{
    switch (state) {
    case PlayerState::Playing: return "play";
    case PlayerState::Paused: return "pause";
    case PlayerState::Resumed: return "resume";
    case PlayerState::Stepped: return "step";
    case PlayerState::Stopped: return "stop";
    case PlayerState::Ended: return "end";
    }
    return "unknown";
}

} // namespace media
