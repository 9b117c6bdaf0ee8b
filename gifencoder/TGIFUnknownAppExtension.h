// An application block of unknown meaning, kept as its data sub-blocks and
// written back as it was.
#pragma once

#include <vector>

#include "gifencoder/TGIFApplicationExtension.h"

namespace gif {

struct TGIFBlock {
  std::vector<std::uint8_t> Data;  // 1..255 bytes; the size byte is Data.size()
};

class TGIFUnknownAppExtension final : public TGIFApplicationExtension {
 public:
  using TGIFApplicationExtension::TGIFApplicationExtension;

  std::vector<TGIFBlock>& Blocks() { return FBlocks; }

 protected:
  void SaveSubBlocks(ByteSink& Stream) override;

 private:
  std::vector<TGIFBlock> FBlocks;
};

}  // namespace gif
