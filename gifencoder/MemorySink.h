// A byte sink that collects everything in memory.
#pragma once

#include <cstdint>
#include <vector>

#include "gifencoder/ByteSink.h"

namespace gif {

class MemorySink final : public ByteSink {
 public:
  void Write(const std::uint8_t* Buffer, std::size_t Count) override { FBytes.insert(FBytes.end(), Buffer, Buffer + Count); }
  const std::vector<std::uint8_t>& Bytes() const { return FBytes; }
  void Clear() { FBytes.clear(); }

 private:
  std::vector<std::uint8_t> FBytes;
};

}  // namespace gif
