// An element of one GIF document that can write itself to a byte sink.
#pragma once

#include <string>

#include "gifencoder/ByteSink.h"
#include "gifencoder/GIFTypes.h"

namespace gif {

class TGIFDocument;

class TGIFItem {
 public:
  explicit TGIFItem(TGIFDocument& GIFDocument) : FGIFDocument(&GIFDocument) {}
  virtual ~TGIFItem() = default;
  TGIFItem(const TGIFItem&) = delete;
  TGIFItem& operator=(const TGIFItem&) = delete;

  TGIFDocument& GIFDocument() const { return *FGIFDocument; }

  // The GIF version this element needs in the file.
  virtual TGIFVersion GetVersion() const { return gv87a; }
  // Forwards to the document's warning event.
  virtual void Warning(TGIFSeverity Severity, const std::string& Message) const;
  virtual void SaveToStream(ByteSink& Stream) = 0;
  // Creates (or replaces) the file and writes the element into it.
  void SaveToFile(const std::string& Filename);

 protected:
  TGIFDocument* FGIFDocument;
};

}  // namespace gif
