// Graphic control block: delay, disposal, user input and transparency of the
// frame that follows.
#pragma once

#include "gifencoder/TGIFExtension.h"

namespace gif {

// The 6 bytes written after 0x21 0xF9.
struct TGIFGCERec {
  std::uint8_t BlockSize = 4;
  std::uint8_t PackedFields = 0;  // bit 0 transparent, bit 1 user input, bits 2-4 disposal
  std::uint16_t DelayTime = 0;    // hundredths of a second
  std::uint8_t TransparentColorIndex = 0;
  std::uint8_t Terminator = 0;
};

class TGIFGraphicControlExtension final : public TGIFExtension {
 public:
  // Not added to the frame's list by creation; becomes the frame's
  // GraphicControlExtension when the frame has none yet.
  explicit TGIFGraphicControlExtension(TGIFSubImage& ASubImage);
  ~TGIFGraphicControlExtension() override;

  std::uint8_t GetExtensionType() const override { return 0xF9; }
  const TGIFGCERec& GCExtension() const { return FGCExtension; }

  bool Transparent() const { return (FGCExtension.PackedFields & 0x01) != 0; }
  void SetTransparent(bool Value);
  int TransparentColorIndex() const { return FGCExtension.TransparentColorIndex; }
  // An index not below the active map's count (while it has entries), or
  // outside 0..255, warns "Invalid color index" and stores 0.
  void SetTransparentColorIndex(int Value);
  TColor TransparentColor() const;
  // Adds the colour to the frame's active map when needed and stores its index.
  void SetTransparentColor(TColor Color);
  bool UserInput() const { return (FGCExtension.PackedFields & 0x02) != 0; }
  void SetUserInput(bool Value);
  TDisposalMethod Disposal() const { return static_cast<TDisposalMethod>((FGCExtension.PackedFields >> 2) & 0x07); }
  void SetDisposal(TDisposalMethod Value);
  int Delay() const { return FGCExtension.DelayTime; }
  void SetDelay(int Hundredths) { FGCExtension.DelayTime = static_cast<std::uint16_t>(Hundredths); }

  void SaveToStream(ByteSink& Stream) override;

 private:
  TGIFGCERec FGCExtension;
};

}  // namespace gif
