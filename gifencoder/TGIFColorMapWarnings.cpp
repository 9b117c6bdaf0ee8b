// Colour maps pass their warnings to their owner, which passes them to the document.
#include "gifencoder/TGIFGlobalColorMap.h"
#include "gifencoder/TGIFHeader.h"
#include "gifencoder/TGIFLocalColorMap.h"
#include "gifencoder/TGIFSubImage.h"

namespace gif {

void TGIFGlobalColorMap::Warning(TGIFSeverity Severity, const std::string& Message) const {
  FHeader->Warning(Severity, Message);
}

void TGIFLocalColorMap::Warning(TGIFSeverity Severity, const std::string& Message) const {
  FSubImage->Warning(Severity, Message);
}

}  // namespace gif
