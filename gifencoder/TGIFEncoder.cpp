/*
 * Runs one frame's image data from start to end. Compress resets the code and packing state,
 * writes the minimum code size, and has the subclass's EncodePixels emit codes through a sub-block
 * writer. It then sends the end code, flushes, and writes the zero terminator. NextInterlacedRow
 * gives the four-pass row order that StepPixel follows.
 */
#include "gifencoder/TGIFEncoder.h"

#include <algorithm>
#include <stdexcept>

#include "gifencoder/GIFException.h"

namespace gif {

void TGIFEncoder::ThrowColorNotInTable() { throw GIFException("Color not in color table"); }

void TGIFEncoder::Compress(ByteSink& AStream, int ABitsPerPixel, int AWidth, int AHeight, bool AInterlace,
                           const std::uint8_t* AData, int AMaxColor) {
  if (ABitsPerPixel < 0 || ABitsPerPixel > 8) throw std::invalid_argument("Bits per pixel must be 0..8");
  if (AWidth < 0 || AHeight < 0) throw std::invalid_argument("Frame size must not be negative");
  // The code size is at least 2 even for 1-bit frames, so a 1-bit frame uses clear code 4 and
  // starts with 3-bit codes.
  BitsPerPixel = static_cast<std::uint8_t>(std::max(ABitsPerPixel, 2));
  Width = AWidth;
  Height = AHeight;
  Interlace = AInterlace;
  Data = AData;
  // An index at or above the clear code would be read as a control code, so
  // the limit never goes beyond what the code size can address.
  MaxColor = std::min(AMaxColor, 1 << BitsPerPixel);
  InitialBitsPerCode = BitsPerPixel + 1;

  AStream.WriteByte(BitsPerPixel);

  BitsPerCode = InitialBitsPerCode;
  MaxCode = static_cast<std::int16_t>((1 << BitsPerCode) - 1);
  ClearCode = static_cast<std::int16_t>(1 << BitsPerPixel);
  EOFCode = static_cast<std::int16_t>(ClearCode + 1);
  BaseCode = static_cast<std::int16_t>(ClearCode + 2);
  OutputBucket = 0;
  OutputBits = 0;
  // Interlaced frames count pixels one row at a time and jump rows through NextInterlacedRow;
  // plain frames walk all Width*Height pixels as one span.
  cX = AInterlace ? static_cast<std::int64_t>(Width) : static_cast<std::int64_t>(Width) * Height;
  Y = 0;
  Pass = 0;
  Pixel = Data;

  GIFStream = std::make_unique<TGIFWriter>(AStream);
  try {
    // A null buffer or a zero-size frame still gets a valid stream holding only the end code.
    if (Data != nullptr && Width > 0 && Height > 0) EncodePixels();
    PutCode(EOFCode);
  } catch (...) {
    // What the sub-block buffer holds still goes out; the terminator does not.
    try {
      GIFStream->Flush();
    } catch (...) {
    }
    GIFStream.reset();
    throw;
  }
  GIFStream->Flush();
  GIFStream.reset();
  // The zero-length terminator goes straight to the sink, after the writer's last sub-block has
  // been flushed.
  AStream.WriteByte(0);
}

void TGIFEncoder::ResetTable() {
  ClearFlag = true;
  PutCode(ClearCode);
}

bool TGIFEncoder::NextInterlacedRow() {
  static constexpr int kFirstRow[4] = {0, 4, 2, 1};
  static constexpr int kRowStep[4] = {8, 8, 4, 2};
  cX = Width;
  // For Height 5 the rows come out as 0, then 4, then 2, then 1 and 3. The while loop skips any
  // pass whose first row is already past the bottom: for Height 1 it runs through passes 1 to 3
  // and ends.
  Y += kRowStep[Pass];
  while (Y >= Height) {
    if (++Pass > 3) return false;
    Y = kFirstRow[Pass];
  }
  Pixel = Data + static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width);
  return true;
}

}  // namespace gif
