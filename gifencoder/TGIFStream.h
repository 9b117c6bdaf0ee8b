// Base of the sub-block streams: a 256-byte block buffer over another sink.
// Byte 0 of the buffer is the sub-block length, bytes 1..255 the data.
#pragma once

#include <array>
#include <cstdint>

#include "gifencoder/ByteSink.h"
#include "gifencoder/GIFTypes.h"

namespace gif {

class TGIFStream : public ByteSink {
 public:
  explicit TGIFStream(ByteSink& Stream) : FStream(Stream) {}
  TGIFStream(const TGIFStream&) = delete;
  TGIFStream& operator=(const TGIFStream&) = delete;

  TGIFWarningHandler FOnWarning;
  TProgressEvent FOnProgress;

 protected:
  ByteSink& FStream;
  std::array<std::uint8_t, 256> FBuffer{};
  int FBufferCount = 1;  // next free byte in FBuffer; 1 when empty
};

}  // namespace gif
