#pragma once

namespace media {

// The player's states as reclip sees them, in this order (values 0 to 5).
enum TPlayState { psPlay, psPause, psResume, psStep, psStop, psEnd };

} // namespace media
