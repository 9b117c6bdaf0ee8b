// The end-of-file marker.
#pragma once

#include "gifencoder/TGIFItem.h"

namespace gif {

class TGIFTrailer final : public TGIFItem {
 public:
  using TGIFItem::TGIFItem;
  void SaveToStream(ByteSink& Stream) override { Stream.WriteByte(0x3B); }
};

}  // namespace gif
