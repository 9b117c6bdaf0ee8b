/*
 * Writes a plain text block: the introducer, then the 13-byte grid record with each 16-bit field
 * split low byte first, then the text lines as data sub-blocks.
 */
#include "gifencoder/TGIFTextExtension.h"

namespace gif {

void TGIFTextExtension::SaveToStream(ByteSink& Stream) {
  WriteIntroducer(Stream);
  const TGIFPlainTextExtensionRec& r = FPlainTextExtension;
  // Little-endian order, for example Left = 300 (0x012C) goes out as 0x2C then 0x01.
  const std::uint8_t bytes[13] = {r.BlockSize,
                                  std::uint8_t(r.Left & 0xFF), std::uint8_t(r.Left >> 8),
                                  std::uint8_t(r.Top & 0xFF), std::uint8_t(r.Top >> 8),
                                  std::uint8_t(r.Width & 0xFF), std::uint8_t(r.Width >> 8),
                                  std::uint8_t(r.Height & 0xFF), std::uint8_t(r.Height >> 8),
                                  r.CellWidth, r.CellHeight, r.TextFGColorIndex, r.TextBGColorIndex};
  Stream.Write(bytes, sizeof bytes);
  WriteTextSubBlocks(Stream, FText);
}

}  // namespace gif
