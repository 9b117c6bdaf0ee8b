// The two functions the media module exports: the player and the converter.
#include "media/ffplayer/PlayerModuleEntry.h"
#include "media/module/ModuleEncoder.h"
#include "media/module/ModulePlayer.h"

// Exported with C linkage and default visibility so the host can find it by its plain name;
// nothing here keeps the object it allocates.
extern "C" __attribute__((visibility("default"))) media::IModulePlayer*
vantorel_media_create_player(int interfaceVersion)
{
    // Any version but the one constant gives null; the encoder factory below checks the same
    // constant.
    if (interfaceVersion != media::kPlayerModuleInterfaceVersion)
        return nullptr;
    return new media::ModulePlayer();
}

extern "C" __attribute__((visibility("default"))) media::IModuleEncoder*
vantorel_media_create_encoder(int interfaceVersion)
{
    if (interfaceVersion != media::kPlayerModuleInterfaceVersion)
        return nullptr;
    return new media::ModuleEncoder();
}
