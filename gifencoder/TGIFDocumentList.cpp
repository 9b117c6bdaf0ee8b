/*
 * Writes the frames in list order and reports the percent done after each frame; with three frames
 * that is 33, 66, then 100.
 */
#include "gifencoder/TGIFDocumentList.h"

#include "gifencoder/TGIFDocument.h"

namespace gif {

void TGIFDocumentList::SaveToStream(ByteSink& Stream) {
  const int count = Count();
  for (int i = 0; i < count; ++i) {
    (*this)[i].SaveToStream(Stream);
    Image().NotifyProgress(psRunning, (i + 1) * 100 / count, "Saving...");
  }
}

}  // namespace gif
