// An extension block attached to one frame and written before it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gifencoder/TGIFItem.h"

namespace gif {

class TGIFSubImage;

class TGIFExtension : public TGIFItem {
 public:
  explicit TGIFExtension(TGIFSubImage& ASubImage);

  TGIFSubImage& SubImage() const { return *FSubImage; }
  TGIFVersion GetVersion() const override { return gv89a; }
  // The block's label byte (after the 0x21 introducer).
  virtual std::uint8_t GetExtensionType() const = 0;

 protected:
  // 0x21 and the label.
  void WriteIntroducer(ByteSink& Stream) const;
  // Each line as data sub-blocks of at most 255 bytes (an empty line writes
  // nothing), then the 0x00 that ends the block.
  static void WriteTextSubBlocks(ByteSink& Stream, const std::vector<std::string>& Lines);

  TGIFSubImage* FSubImage;
};

}  // namespace gif
