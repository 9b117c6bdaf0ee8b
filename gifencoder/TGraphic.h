// Base of everything that can be added to a document as a picture: the
// bitmap and the document itself. It carries the Transparent flag of a
// graphic and the progress notification.
#pragma once

#include <string>

#include "gifencoder/GIFTypes.h"

namespace gif {

class TGraphic {
 public:
  virtual ~TGraphic() = default;

  virtual bool Empty() const = 0;
  virtual int Width() const = 0;
  virtual int Height() const = 0;

  // The graphic's own transparency flag. A document's file is not affected
  // by it; transparency in a GIF file comes only from control blocks.
  bool Transparent() const { return FTransparent; }
  void SetTransparent(bool Value) { FTransparent = Value; }

  TProgressEvent OnProgress;

 protected:
  TGraphic() = default;
  TGraphic(const TGraphic&) = default;
  TGraphic& operator=(const TGraphic&) = default;

  void Progress(TProgressStage Stage, int Percent, const std::string& Message) const {
    if (OnProgress) OnProgress(Stage, Percent, Message);
  }

 private:
  bool FTransparent = false;
};

}  // namespace gif
