#pragma once

#include <QString>

#include "media/ffplayer/PlayerModuleEntry.h"

namespace media {

// The player module loaded into this process with dlopen. Loaded once and
// kept for the life of the process (players made by it may live until exit).
class PlayerModuleLibrary {
public:
    // Loads the module from `folder`; on failure false with the loader's
    // reason in `error`, and the next call tries again.
    static bool Load(const QString& folder, QString& error);
    static bool Loaded();
    // The factory of the loaded module; nullptr before a successful Load.
    static PlayerModuleFactory Factory();
    // The conversion engine's factory of the loaded module; nullptr before a
    // successful Load.
    static EncoderModuleFactory EncoderFactory();
};

} // namespace media
