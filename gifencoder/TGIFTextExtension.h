// Plain text block: a text grid over the logical screen and its lines.
#pragma once

#include <string>
#include <vector>

#include "gifencoder/TGIFExtension.h"

namespace gif {

// The 13 bytes written after 0x21 0x01.
struct TGIFPlainTextExtensionRec {
  std::uint8_t BlockSize = 12;
  std::uint16_t Left = 0;
  std::uint16_t Top = 0;
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  std::uint8_t CellWidth = 0;
  std::uint8_t CellHeight = 0;
  std::uint8_t TextFGColorIndex = 0;
  std::uint8_t TextBGColorIndex = 0;
};

class TGIFTextExtension final : public TGIFExtension {
 public:
  using TGIFExtension::TGIFExtension;

  std::uint8_t GetExtensionType() const override { return 0x01; }
  TGIFPlainTextExtensionRec& PlainTextExtension() { return FPlainTextExtension; }
  std::vector<std::string>& Text() { return FText; }

  void SaveToStream(ByteSink& Stream) override;

 private:
  TGIFPlainTextExtensionRec FPlainTextExtension;
  std::vector<std::string> FText;
};

}  // namespace gif
