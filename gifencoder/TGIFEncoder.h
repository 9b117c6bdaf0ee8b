// Common part of the image-data encoders: LSB-first code packing into
// sub-blocks, the pixel visiting order (plain or interlaced) and the frame
// framing (minimum code size byte, end code, terminator).
#pragma once

#include <cstdint>
#include <memory>

#include "gifencoder/ByteSink.h"
#include "gifencoder/GIFTypes.h"
#include "gifencoder/TGIFWriter.h"

namespace gif {

class TGIFEncoder {
 public:
  virtual ~TGIFEncoder() = default;
  TGIFEncoder(const TGIFEncoder&) = delete;
  TGIFEncoder& operator=(const TGIFEncoder&) = delete;

  TGIFWarningHandler FOnWarning;

  // Encodes one frame of AWidth x AHeight indices (rows top to bottom) onto
  // AStream: minimum code size, sub-blocks, terminator. A pixel at or above
  // AMaxColor (or beyond what ABitsPerPixel can address) raises
  // "Color not in color table"; the sub-blocks held so far are flushed, the
  // terminator is not written.
  void Compress(ByteSink& AStream, int ABitsPerPixel, int AWidth, int AHeight, bool AInterlace,
                const std::uint8_t* AData, int AMaxColor);

 protected:
  TGIFEncoder() = default;

  virtual void PutCode(int Code) { PackCode(Code); }
  virtual void ResetTable();
  virtual void EncodePixels() = 0;

  // Appends Code at the current width; after the end code pads the last byte.
  void PackCode(int Code) {
    if (OutputBits > 0)
      OutputBucket = (OutputBucket & ((1u << OutputBits) - 1)) | (static_cast<std::uint32_t>(Code) << OutputBits);
    else
      OutputBucket = static_cast<std::uint32_t>(Code);
    OutputBits += BitsPerCode;
    while (OutputBits >= 8) {
      GIFStream->WriteByte(static_cast<std::uint8_t>(OutputBucket & 0xFF));
      OutputBucket >>= 8;
      OutputBits -= 8;
    }
    if (Code == EOFCode) {
      while (OutputBits > 0) {
        GIFStream->WriteByte(static_cast<std::uint8_t>(OutputBucket & 0xFF));
        OutputBucket >>= 8;
        OutputBits -= 8;
      }
    }
  }

  // Moves to the next pixel in visiting order; false when the frame is done.
  bool StepPixel() {
    if (--cX > 0) {
      ++Pixel;
      return true;
    }
    if (!Interlace) return false;
    return NextInterlacedRow();
  }

  // The current pixel, checked against the colour limit.
  int CheckedPixel() const {
    const int c = *Pixel;
    if (c >= MaxColor) ThrowColorNotInTable();
    return c;
  }

  [[noreturn]] static void ThrowColorNotInTable();

  int MaxColor = 0;
  std::uint8_t BitsPerPixel = 0;
  int Width = 0;
  int Height = 0;
  bool Interlace = false;
  const std::uint8_t* Data = nullptr;
  std::unique_ptr<TGIFWriter> GIFStream;
  std::uint32_t OutputBucket = 0;
  int OutputBits = 0;
  bool ClearFlag = false;
  int BitsPerCode = 0;
  int InitialBitsPerCode = 0;
  std::int16_t MaxCode = 0;
  std::int16_t ClearCode = 0;
  std::int16_t EOFCode = 0;
  std::int16_t BaseCode = 0;
  const std::uint8_t* Pixel = nullptr;
  std::int64_t cX = 0;  // pixels left in the row, or in the whole frame when not interlaced
  int Y = 0;
  int Pass = 0;

  // Moves Pixel to the start of the next row in interlaced order; false
  // after the last row of the last pass.
  bool NextInterlacedRow();
};

}  // namespace gif
