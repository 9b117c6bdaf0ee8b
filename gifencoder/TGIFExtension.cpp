/*
 * Helpers shared by the extension blocks: the two-byte introducer, and text split into
 * length-prefixed sub-blocks.
 */
#include "gifencoder/TGIFExtension.h"

#include <algorithm>

#include "gifencoder/TGIFSubImage.h"

namespace gif {

TGIFExtension::TGIFExtension(TGIFSubImage& ASubImage) : TGIFItem(ASubImage.GIFDocument()), FSubImage(&ASubImage) {}

void TGIFExtension::WriteIntroducer(ByteSink& Stream) const {
  const std::uint8_t bytes[2] = {0x21, GetExtensionType()};
  Stream.Write(bytes, 2);
}

void TGIFExtension::WriteTextSubBlocks(ByteSink& Stream, const std::vector<std::string>& Lines) {
  for (const std::string& line : Lines) {
    // A 300-byte line becomes one 255-byte and one 45-byte sub-block. Consecutive lines are
    // written back to back with no separator.
    for (std::size_t at = 0; at < line.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, line.size() - at);
      Stream.WriteByte(static_cast<std::uint8_t>(n));
      Stream.Write(reinterpret_cast<const std::uint8_t*>(line.data() + at), n);
    }
  }
  Stream.WriteByte(0);
}

}  // namespace gif
