#pragma once

namespace media {

// Seek flags; the player always seeks frame-accurately, so an empty set is
// all reclip passes and the flags change nothing.
enum TSeekFlag : unsigned { sfBackward = 1u, sfByte = 2u, sfAny = 4u, sfFrame = 8u };
using TSeekFlags = unsigned;

} // namespace media
