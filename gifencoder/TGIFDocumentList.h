// The frames of a document in file order; saving reports progress per frame.
#pragma once

#include "gifencoder/TGIFList.h"
#include "gifencoder/TGIFSubImage.h"

namespace gif {

class TGIFDocumentList final : public TGIFList<TGIFSubImage> {
 public:
  using TGIFList<TGIFSubImage>::TGIFList;
  void SaveToStream(ByteSink& Stream) override;
};

}  // namespace gif
