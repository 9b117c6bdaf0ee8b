#pragma once

namespace media {

// Seek flags. The player seeks frame-accurately whatever the first four say;
// sfKeyFrame lands on the key frame at or before the time instead, which
// costs one decoded picture rather than all those from the key frame on
// (for a player that only follows another job's progress).
enum TSeekFlag : unsigned { sfBackward = 1u, sfByte = 2u, sfAny = 4u, sfFrame = 8u, sfKeyFrame = 16u };
using TSeekFlags = unsigned;

} // namespace media
