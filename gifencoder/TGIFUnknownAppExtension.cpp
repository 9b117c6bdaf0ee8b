#include "gifencoder/TGIFUnknownAppExtension.h"

#include "gifencoder/GIFException.h"

namespace gif {

void TGIFUnknownAppExtension::SaveSubBlocks(ByteSink& Stream) {
  for (const TGIFBlock& block : FBlocks) {
    // A size byte holds 1..255; a block outside that would end or corrupt the chain.
    if (block.Data.empty() || block.Data.size() > 255) throw GIFException("Invalid block size");
    Stream.WriteByte(static_cast<std::uint8_t>(block.Data.size()));
    Stream.Write(block.Data.data(), block.Data.size());
  }
  Stream.WriteByte(0);
}

}  // namespace gif
