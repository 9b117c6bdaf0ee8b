// The one function the player module exports.
#include "media/ffplayer/PlayerModuleEntry.h"
#include "media/module/ModulePlayer.h"

extern "C" __attribute__((visibility("default"))) media::IModulePlayer*
vantorel_media_create_player(int interfaceVersion)
{
    if (interfaceVersion != media::kPlayerModuleInterfaceVersion)
        return nullptr;
    return new media::ModulePlayer();
}
