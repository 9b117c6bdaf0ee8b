/*
 * Warnings go to the owning document; saving to a file opens a sink, writes the element, then
 * closes the sink.
 */
#include "gifencoder/TGIFItem.h"

#include "gifencoder/FileSink.h"
#include "gifencoder/TGIFDocument.h"

namespace gif {

void TGIFItem::Warning(TGIFSeverity Severity, const std::string& Message) const {
  FGIFDocument->Warning(Severity, Message);
}

void TGIFItem::SaveToFile(const std::string& Filename) {
  FileSink file(Filename);
  SaveToStream(file);
  file.Close();
}

}  // namespace gif
