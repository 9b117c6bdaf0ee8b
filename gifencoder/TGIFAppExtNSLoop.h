// The looping block ("NETSCAPE2.0"): loop count (0 = for ever) and an
// optional buffer size.
#pragma once

#include "gifencoder/TGIFApplicationExtension.h"

namespace gif {

class TGIFAppExtNSLoop final : public TGIFApplicationExtension {
 public:
  explicit TGIFAppExtNSLoop(TGIFSubImage& ASubImage) : TGIFApplicationExtension(ASubImage) {
    // "NETSCAPE" fills the 8-byte identifier and "2.0" the 3-byte code exactly, so no blank
    // padding is added.
    SetIdentifier("NETSCAPE");
    SetAuthentication("2.0");
  }

  int Loops() const { return FLoops; }
  // Stored in 16 bits, so 65536 becomes 0 (loop for ever) and 70000 becomes 4464.
  void SetLoops(int Value) { FLoops = static_cast<std::uint16_t>(Value); }
  std::uint32_t BufferSize() const { return FBufferSize; }
  void SetBufferSize(std::uint32_t Value) { FBufferSize = Value; }

 protected:
  void SaveSubBlocks(ByteSink& Stream) override {
    // A 3-byte sub-block with id 1 and the count low byte first: 300 loops give 0x2C, 0x01.
    const std::uint8_t loop[4] = {0x03, 0x01, std::uint8_t(FLoops & 0xFF), std::uint8_t(FLoops >> 8)};
    Stream.Write(loop, sizeof loop);
    // The buffer sub-block is written only when a size was set.
    if (FBufferSize != 0) {
      // A 5-byte sub-block with id 2 and the 32-bit size, low byte first.
      const std::uint8_t buffer[6] = {0x05, 0x02, std::uint8_t(FBufferSize & 0xFF), std::uint8_t((FBufferSize >> 8) & 0xFF),
                                      std::uint8_t((FBufferSize >> 16) & 0xFF), std::uint8_t(FBufferSize >> 24)};
      Stream.Write(buffer, sizeof buffer);
    }
    // The zero-length block ends the data, as SaveSubBlocks must.
    Stream.WriteByte(0);
  }

 private:
  std::uint16_t FLoops = 0;
  std::uint32_t FBufferSize = 0;
};

}  // namespace gif
