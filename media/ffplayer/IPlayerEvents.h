#pragma once

#include <QtGlobal>

#include "media/ffplayer/TPlayState.h"

namespace media {

// What the player module tells its owner, always on the user-interface
// thread. Times are microseconds.
class IPlayerEvents {
public:
    virtual void FileOpened(qint64 duration_us, int frameWidth, int frameHeight, int screenWidth,
                            int screenHeight) = 0;
    virtual void PositionChanged(qint64 pts_us) = 0;
    virtual void StateChanged(TPlayState state) = 0;

protected:
    ~IPlayerEvents() = default;
};

} // namespace media
