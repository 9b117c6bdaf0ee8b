#pragma once

namespace media {

// What the player is doing. The order matches the states the programs see
// (play, pause, resume, step, stop, end), so a value converts one to one.
enum class PlayerState { Playing, Paused, Resumed, Stepped, Stopped, Ended };

const char* PlayerStateName(PlayerState state);

} // namespace media
