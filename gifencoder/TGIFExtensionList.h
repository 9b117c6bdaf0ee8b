// The extension blocks of one frame, written before the frame in list order.
#pragma once

#include "gifencoder/TGIFExtension.h"
#include "gifencoder/TGIFList.h"

namespace gif {

class TGIFExtensionList final : public TGIFList<TGIFExtension> {
 public:
  using TGIFList<TGIFExtension>::TGIFList;
};

}  // namespace gif
