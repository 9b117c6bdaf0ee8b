#pragma once

namespace shell {

// True while the primary mouse button is held down. Qt reports buttons as
// the user set them up, so with swapped buttons this follows the right one.
bool IsMouseDown();

} // namespace shell
