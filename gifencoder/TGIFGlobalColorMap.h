// The document's global colour table, owned by the header.
#pragma once

#include "gifencoder/TGIFColorMap.h"

namespace gif {

class TGIFHeader;

class TGIFGlobalColorMap final : public TGIFColorMap {
 public:
  explicit TGIFGlobalColorMap(TGIFHeader& Header) : FHeader(&Header) {}

 protected:
  void Warning(TGIFSeverity Severity, const std::string& Message) const override;

 private:
  TGIFHeader* FHeader;
};

}  // namespace gif
