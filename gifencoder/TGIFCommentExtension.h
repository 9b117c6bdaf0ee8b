// Comment block: lines of text.
#pragma once

#include <string>
#include <vector>

#include "gifencoder/TGIFExtension.h"

namespace gif {

class TGIFCommentExtension final : public TGIFExtension {
 public:
  using TGIFExtension::TGIFExtension;

  // 0xFE marks a comment block, where application blocks use 0xFF.
  std::uint8_t GetExtensionType() const override { return 0xFE; }
  // Returns a mutable reference, so callers edit the lines in place; SaveToStream writes whatever
  // the vector holds at that time.
  std::vector<std::string>& Text() { return FText; }

  void SaveToStream(ByteSink& Stream) override {
    WriteIntroducer(Stream);
    WriteTextSubBlocks(Stream, FText);
  }

 private:
  std::vector<std::string> FText;
};

}  // namespace gif
