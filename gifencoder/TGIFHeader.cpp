/*
 * Builds and writes the file header. Prepare derives the descriptor's packed byte from the global
 * map and the document. SaveToStream calls Prepare each time, so changes made straight to the map
 * are picked up.
 */
#include "gifencoder/TGIFHeader.h"

#include "gifencoder/GIFException.h"
#include "gifencoder/TGIFDocument.h"

namespace gif {

TGIFVersion TGIFHeader::GetVersion() const {
  return FColorMap.Optimized() || FLogicalScreenDescriptor.AspectRatio != 0 ? gv89a : gv87a;
}

void TGIFHeader::Clear() {
  FColorMap.Clear();
  FLogicalScreenDescriptor.ScreenWidth = 0;
  FLogicalScreenDescriptor.ScreenHeight = 0;
  Prepare();
}

void TGIFHeader::Prepare() {
  const bool hasMap = FColorMap.Count() > 0;
  std::uint8_t packed = 0;
  if (hasMap) packed |= 0x80;
  // The colour resolution goes in bits 4-6 and is masked, so an out-of-range value cannot spill
  // into the map flag.
  packed |= static_cast<std::uint8_t>((FGIFDocument->ColorResolution() << 4) & 0x70);
  if (hasMap && FColorMap.Optimized()) packed |= 0x08;
  if (hasMap)
    packed |= static_cast<std::uint8_t>((FColorMap.BitsPerPixel() - 1) & 0x07);
  else
    packed |= static_cast<std::uint8_t>((FGIFDocument->BitsPerPixel() - 1) & 0x07);
  FLogicalScreenDescriptor.PackedFields = packed;
}

void TGIFHeader::SaveToStream(ByteSink& Stream) {
  const TGIFVersion version = FGIFDocument->Version();
  // The check comes before any byte is written, so a failing save leaves the sink untouched.
  if (version == gvUnknown) throw GIFException("Unsupported GIF version");
  const std::uint8_t signature[6] = {'G', 'I', 'F', '8', std::uint8_t(version == gv87a ? '7' : '9'), 'a'};
  Stream.Write(signature, sizeof signature);
  Prepare();
  const TLogicalScreenDescriptor& d = FLogicalScreenDescriptor;
  const std::uint8_t descriptor[7] = {std::uint8_t(d.ScreenWidth & 0xFF), std::uint8_t(d.ScreenWidth >> 8),
                                      std::uint8_t(d.ScreenHeight & 0xFF), std::uint8_t(d.ScreenHeight >> 8),
                                      d.PackedFields, d.BackgroundColorIndex, d.AspectRatio};
  Stream.Write(descriptor, sizeof descriptor);
  // The table is written only when Prepare set the map bit, that is, when the global map has
  // entries.
  if (d.PackedFields & 0x80) FColorMap.SaveToStream(Stream);
}

}  // namespace gif
