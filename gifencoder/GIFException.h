// The one exception type the GIF encoder raises; the message is the user-facing English text.
#pragma once

#include <stdexcept>
#include <string>

namespace gif {

class GIFException : public std::runtime_error {
 public:
  explicit GIFException(const std::string& Message) : std::runtime_error(Message) {}
};

}  // namespace gif
