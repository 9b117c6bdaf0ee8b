#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace media {

// One "name=value" option of an extra options text.
using ExtOption = std::pair<std::string, std::string>;

// Splits an extra options text: lines "name=value" separated by the text
// "<CRLF>" (real line breaks are accepted too). Blank lines are skipped and
// blanks around names and values trimmed. False with a reason for a line
// without "=" or with an empty name.
bool ParseExtOptions(std::string_view text, std::vector<ExtOption>& options, std::string& error);

// False with a reason naming the option when one of `options` would make an
// encoder or muxer read or write a file of its own choosing: a pass log,
// statistics, a picture dump, a quantiser file and the like, also inside an
// encoder's "key=value:key=value" parameter list (x264-params, x265-params…).
bool RefuseOptionsNamingFiles(const std::vector<ExtOption>& options, std::string& error);

} // namespace media
