#pragma once

namespace media {

class IModulePlayer;
class IModuleEncoder;

// The run-time module of the player, looked for in the "LibAV" folder beside
// the programs, and the one function it exports.
inline constexpr const char* kPlayerModuleFileName = "libvantorelmedia.so";
inline constexpr const char* kPlayerModuleFactoryName = "vantorel_media_create_player";
inline constexpr const char* kEncoderModuleFactoryName = "vantorel_media_create_encoder";
// Raised whenever IModulePlayer or IModuleEncoder changes, so an old module
// is refused.
inline constexpr int kPlayerModuleInterfaceVersion = 5;

// Creates a player; nullptr when `interfaceVersion` is not the module's.
using PlayerModuleFactory = IModulePlayer* (*)(int interfaceVersion);
// Creates a conversion engine; nullptr when `interfaceVersion` is not the module's.
using EncoderModuleFactory = IModuleEncoder* (*)(int interfaceVersion);

} // namespace media
