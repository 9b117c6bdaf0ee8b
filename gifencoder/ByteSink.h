// Where encoded bytes go. The writer only ever appends, so a sink needs no
// reading or seeking; tests encode into memory, the document saves into files.
#pragma once

#include <cstddef>
#include <cstdint>

namespace gif {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  // Appends Count bytes or throws; a sink never accepts part of a write silently.
  virtual void Write(const std::uint8_t* Buffer, std::size_t Count) = 0;
  void WriteByte(std::uint8_t Value) { Write(&Value, 1); }
};

}  // namespace gif
