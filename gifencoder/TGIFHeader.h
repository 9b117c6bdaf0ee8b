// The file header: signature and version, the logical screen descriptor and
// the global colour table.
#pragma once

#include <cstdint>

#include "gifencoder/TGIFGlobalColorMap.h"
#include "gifencoder/TGIFItem.h"

namespace gif {

// The 7 bytes of the logical screen descriptor, as written.
struct TLogicalScreenDescriptor {
  std::uint16_t ScreenWidth = 0;
  std::uint16_t ScreenHeight = 0;
  std::uint8_t PackedFields = 0;
  std::uint8_t BackgroundColorIndex = 0;
  std::uint8_t AspectRatio = 0;
};

class TGIFHeader final : public TGIFItem {
 public:
  explicit TGIFHeader(TGIFDocument& GIFDocument) : TGIFItem(GIFDocument), FColorMap(*this) {}

  const TLogicalScreenDescriptor& LogicalScreenDescriptor() const { return FLogicalScreenDescriptor; }
  TGIFGlobalColorMap& ColorMap() { return FColorMap; }
  const TGIFGlobalColorMap& ColorMap() const { return FColorMap; }

  int Width() const { return FLogicalScreenDescriptor.ScreenWidth; }
  int Height() const { return FLogicalScreenDescriptor.ScreenHeight; }
  void SetWidth(int Value) { FLogicalScreenDescriptor.ScreenWidth = static_cast<std::uint16_t>(Value); }
  void SetHeight(int Value) { FLogicalScreenDescriptor.ScreenHeight = static_cast<std::uint16_t>(Value); }
  int BackgroundColorIndex() const { return FLogicalScreenDescriptor.BackgroundColorIndex; }
  void SetBackgroundColorIndex(int Value) {
    FLogicalScreenDescriptor.BackgroundColorIndex = static_cast<std::uint8_t>(Value);
  }
  int AspectRatio() const { return FLogicalScreenDescriptor.AspectRatio; }
  void SetAspectRatio(int Value) { FLogicalScreenDescriptor.AspectRatio = static_cast<std::uint8_t>(Value); }

  // gv89a when the global map is marked sorted or an aspect ratio is set.
  TGIFVersion GetVersion() const override;
  // Empties the global map, zeroes the screen size, recomputes the packed byte.
  void Clear();
  // Recomputes the packed byte from the maps.
  void Prepare();
  // Signature, version of the document, descriptor, global table.
  void SaveToStream(ByteSink& Stream) override;

 private:
  TLogicalScreenDescriptor FLogicalScreenDescriptor;
  TGIFGlobalColorMap FColorMap;
};

}  // namespace gif
