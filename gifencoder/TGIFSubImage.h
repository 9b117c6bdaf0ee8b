// One frame: its image descriptor, local colour table, extension blocks and
// one colour index per pixel (rows top to bottom, no padding).
#pragma once

#include <cstdint>
#include <vector>

#include "gifencoder/Bitmap.h"
#include "gifencoder/TGIFExtensionList.h"
#include "gifencoder/TGIFItem.h"
#include "gifencoder/TGIFLocalColorMap.h"
#include "gifencoder/PreparedFrame.h"

namespace gif {

class TGIFGraphicControlExtension;

// The 10 bytes of the image descriptor, as written.
struct TImageDescriptor {
  std::uint8_t Separator = 0x2C;
  std::uint16_t Left = 0;
  std::uint16_t Top = 0;
  std::uint16_t Width = 0;
  std::uint16_t Height = 0;
  std::uint8_t PackedFields = 0;
};

class TGIFSubImage final : public TGIFItem {
 public:
  explicit TGIFSubImage(TGIFDocument& GIFDocument);
  ~TGIFSubImage() override;

  const TImageDescriptor& ImageDescriptor() const { return FImageDescriptor; }
  int Left() const { return FImageDescriptor.Left; }
  int Top() const { return FImageDescriptor.Top; }
  int Width() const { return FImageDescriptor.Width; }
  int Height() const { return FImageDescriptor.Height; }
  // Each setter runs the bounds update: pixels are reallocated (zeroed) when
  // the size changes and the logical screen grows to hold the frame, with
  // warnings when it had a size already. Values must fit 16 bits.
  void SetLeft(int Value) { SetBounds(Value, Top(), Width(), Height()); }
  void SetTop(int Value) { SetBounds(Left(), Value, Width(), Height()); }
  void SetWidth(int Value) { SetBounds(Left(), Top(), Value, Height()); }
  void SetHeight(int Value) { SetBounds(Left(), Top(), Width(), Value); }
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);

  bool Interlaced() const { return (FImageDescriptor.PackedFields & 0x40) != 0; }
  void SetInterlaced(bool Value);

  TGIFLocalColorMap& ColorMap() { return FColorMap; }
  const TGIFLocalColorMap& ColorMap() const { return FColorMap; }
  // The local map when it has entries, else the global map when it has
  // entries, else the (empty) local map.
  TGIFColorMap& ActiveColorMap();
  const TGIFColorMap& ActiveColorMap() const;
  TGIFExtensionList& Extensions() { return FExtensions; }
  const TGIFExtensionList& Extensions() const { return FExtensions; }
  // The first control block created for this frame, or null.
  TGIFGraphicControlExtension* GraphicControlExtension() const { return FGCE; }
  bool Transparent() const { return FTransparent; }

  // Writable access to the pixels drops the image data compressed ahead.
  std::uint8_t* Data() {
    FEncoded = EncodedImage();
    return FData.data();
  }
  const std::uint8_t* Data() const { return FData.data(); }
  std::size_t DataSize() const { return FData.size(); }
  bool Empty() const { return FData.empty() || Width() == 0 || Height() == 0; }

  // "Invalid pixel coordinates" outside the frame, "Image is empty" without pixels.
  std::uint8_t PixelAt(int X, int Y) const;
  std::uint8_t* RowStart(int Y);

  TGIFVersion GetVersion() const override;
  int BitsPerPixel() const { return FColorMap.BitsPerPixel(); }
  int ColorResolution() const { return FColorMap.BitsPerPixel() - 1; }

  // Makes this frame a copy of the picture: indexed pictures keep their
  // palette, others are reduced with the document's settings.
  void Assign(const Bitmap& Source);
  // The same for a picture prepared ahead: the same frame, the same
  // failures in the same order (the size is taken before a failure of the
  // reduction is raised), and the image data it brings is written when the
  // frame is saved unchanged.
  void Assign(PreparedFrame&& Prepared);
  // Empties extensions, local map and pixels and sets the size to 0 x 0.
  void Clear();
  // Recomputes the descriptor's packed byte from the local map.
  void Prepare();
  void SaveToStream(ByteSink& Stream) override;

 private:
  friend class TGIFGraphicControlExtension;

  void CheckPixel(int X, int Y) const;
  void CheckSourceSize(int AWidth, int AHeight) const;
  void ImportPixels(const Bitmap& Working);
  void ImportTrueColor(const Bitmap& Working);

  TImageDescriptor FImageDescriptor;
  TGIFLocalColorMap FColorMap;
  std::vector<std::uint8_t> FData;
  EncodedImage FEncoded;  // FData compressed ahead, or empty
  bool FTransparent = false;
  TGIFGraphicControlExtension* FGCE = nullptr;
  // Last member: extensions are freed first, while the frame state they
  // update on destruction is still alive.
  TGIFExtensionList FExtensions;
};

}  // namespace gif
