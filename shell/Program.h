#pragma once

namespace shell {

// The two programs that share the shell. Everything that differs between
// them (message style, sizes, order of steps) is looked up by this value in
// ProgramStyle.
enum class Program { Animclip, Reclip };

} // namespace shell
