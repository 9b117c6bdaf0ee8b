#pragma once

namespace media {

class IModulePlayer;

// The run-time module of the player, looked for in the "LibAV" folder beside
// the programs, and the one function it exports.
inline constexpr const char* kPlayerModuleFileName = "libvantorelmedia.so";
inline constexpr const char* kPlayerModuleFactoryName = "vantorel_media_create_player";
// Raised whenever IModulePlayer changes, so an old module is refused.
inline constexpr int kPlayerModuleInterfaceVersion = 1;

// Creates a player; nullptr when `interfaceVersion` is not the module's.
using PlayerModuleFactory = IModulePlayer* (*)(int interfaceVersion);

} // namespace media
