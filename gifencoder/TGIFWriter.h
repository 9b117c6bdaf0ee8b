// Cuts a byte stream into GIF data sub-blocks: a length byte (1..255)
// followed by that many bytes. Never writes an empty sub-block; the block
// terminator is the caller's job.
#pragma once

#include "gifencoder/TGIFStream.h"

namespace gif {

class TGIFWriter final : public TGIFStream {
 public:
  explicit TGIFWriter(ByteSink& Stream) : TGIFStream(Stream) {}
  // Flushes a partial sub-block still held; errors are swallowed here, so
  // callers that must see them call Flush first.
  ~TGIFWriter() override;

  void Write(const std::uint8_t* Buffer, std::size_t Count) override;
  void WriteByte(std::uint8_t Value) {
    FOutputDirty = true;
    FBuffer[static_cast<std::size_t>(FBufferCount++)] = Value;
    if (FBufferCount == 256) FlushBuffer();
  }
  // Writes what the buffer holds as one sub-block (nothing when empty).
  void Flush();

 private:
  void FlushBuffer();
  bool FOutputDirty = false;
};

}  // namespace gif
