/*
 * Holds the frame's graphic control fields and writes them as six bytes after the introducer. It
 * keeps the frame's FTransparent flag in step with the transparent bit, and it registers the first
 * block made for a frame as that frame's FGCE.
 */
#include "gifencoder/TGIFGraphicControlExtension.h"

#include "gifencoder/TGIFSubImage.h"

namespace gif {

TGIFGraphicControlExtension::TGIFGraphicControlExtension(TGIFSubImage& ASubImage) : TGIFExtension(ASubImage) {
  // A second control block made for the same frame leaves the first one as the frame's block.
  if (FSubImage->FGCE == nullptr) FSubImage->FGCE = this;
}

TGIFGraphicControlExtension::~TGIFGraphicControlExtension() {
  // A transparent block clears the frame's flag on destruction even when it is not the frame's
  // FGCE.
  if (Transparent()) FSubImage->FTransparent = false;
  if (FSubImage->FGCE == this) FSubImage->FGCE = nullptr;
}

void TGIFGraphicControlExtension::SetTransparent(bool Value) {
  if (Value)
    FGCExtension.PackedFields |= 0x01;
  else
    FGCExtension.PackedFields &= static_cast<std::uint8_t>(~0x01);
  FSubImage->FTransparent = Value;
}

void TGIFGraphicControlExtension::SetTransparentColorIndex(int Value) {
  const int count = FSubImage->ActiveColorMap().Count();
  // While the active map has no entries, the index is only held to 0..255.
  if ((count > 0 && Value >= count) || Value < 0 || Value > 255) {
    Warning(gsWarning, "Invalid color index");
    Value = 0;
  }
  FGCExtension.TransparentColorIndex = static_cast<std::uint8_t>(Value);
}

TColor TGIFGraphicControlExtension::TransparentColor() const {
  return FSubImage->ActiveColorMap().EntryColor(TransparentColorIndex());
}

void TGIFGraphicControlExtension::SetTransparentColor(TColor Color) {
  SetTransparentColorIndex(FSubImage->ActiveColorMap().AddUnique(Color));
}

void TGIFGraphicControlExtension::SetUserInput(bool Value) {
  if (Value)
    FGCExtension.PackedFields |= 0x02;
  else
    FGCExtension.PackedFields &= static_cast<std::uint8_t>(~0x02);
}

void TGIFGraphicControlExtension::SetDisposal(TDisposalMethod Value) {
  FGCExtension.PackedFields =
      static_cast<std::uint8_t>((FGCExtension.PackedFields & ~0x1C) | ((static_cast<int>(Value) & 0x07) << 2));
}

void TGIFGraphicControlExtension::SaveToStream(ByteSink& Stream) {
  WriteIntroducer(Stream);
  const TGIFGCERec& r = FGCExtension;
  // The delay is written low byte first.
  const std::uint8_t bytes[6] = {r.BlockSize, r.PackedFields, std::uint8_t(r.DelayTime & 0xFF),
                                 std::uint8_t(r.DelayTime >> 8), r.TransparentColorIndex, r.Terminator};
  Stream.Write(bytes, sizeof bytes);
}

}  // namespace gif
