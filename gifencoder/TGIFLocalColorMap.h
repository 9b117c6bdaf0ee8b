// A frame's own colour table, owned by the frame; empty means the global one applies.
#pragma once

#include "gifencoder/TGIFColorMap.h"

namespace gif {

class TGIFSubImage;

class TGIFLocalColorMap final : public TGIFColorMap {
 public:
  explicit TGIFLocalColorMap(TGIFSubImage& SubImage) : FSubImage(&SubImage) {}

 protected:
  void Warning(TGIFSeverity Severity, const std::string& Message) const override;

 private:
  TGIFSubImage* FSubImage;
};

}  // namespace gif
