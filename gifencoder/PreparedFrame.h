// The work that turns a picture into a frame, done apart from any document:
// the reduction to a palette picture with the document's settings and the
// compression of its image data. Preparing touches nothing shared, so the
// frames of one document can be prepared on several threads at once; the
// document's own thread then takes each prepared frame over
// (TGIFDocument::Add) and ends up with exactly the frame, and later the
// bytes, that adding the picture itself would have given.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <vector>

#include "gifencoder/Bitmap.h"
#include "gifencoder/GIFTypes.h"
#include "gifencoder/NearestColorSearch.h"

namespace gif {

class TGIFDocument;

// The settings of a document that decide what a picture becomes.
struct FrameSettings {
  TColorReduction ColorReduction = rmNetscape;
  TDitherMode DitherMode = dmNearest;
  int ReductionBits = 8;
  TGIFCompression Compression = gcLZW;
};

FrameSettings FrameSettingsOf(const TGIFDocument& Document);

// A frame's image data compressed ahead of saving, with what it was
// compressed for: it stands for the frame's pixels only while these still
// hold and the pixels are unchanged.
struct EncodedImage {
  std::vector<std::uint8_t> Bytes;  // minimum code size, sub-blocks, terminator
  int BitsPerPixel = 0;
  int MaxColor = 0;
  TGIFCompression Compression = gcLZW;
  bool Interlaced = false;

  bool Empty() const { return Bytes.empty(); }
  bool Fits(int ABitsPerPixel, int AMaxColor, TGIFCompression ACompression, bool AInterlaced) const {
    return !Empty() && BitsPerPixel == ABitsPerPixel && MaxColor == AMaxColor && Compression == ACompression &&
           Interlaced == AInterlaced;
  }
};

// Encodes Width x Height indices (rows top to bottom) with the encoder the
// compression selects.
EncodedImage EncodeImage(const std::uint8_t* Pixels, int Width, int Height, bool Interlaced, int BitsPerPixel,
                         int MaxColor, TGIFCompression Compression);

// The reduction of a true-colour picture to a palette picture;
// ReduceForFrame is the one a document uses.
using FrameReduction =
    std::function<Bitmap(const Bitmap& Source, const FrameSettings& Settings, NearestColorSearch& Search)>;
Bitmap ReduceForFrame(const Bitmap& Source, const FrameSettings& Settings, NearestColorSearch& Search);

struct PreparedFrame {
  // The picture's size; a frame takes it even when preparing failed.
  int Width = 0;
  int Height = 0;
  // The picture itself when it is indexed, else its reduction (empty when
  // the reduction has no colours).
  Bitmap Working;
  // Working's indices compressed for a frame whose colour table is
  // Working's palette; empty when that could not be done ahead.
  EncodedImage Encoded;
  // What went wrong while reducing; the frame fails with it when it is
  // taken over, as it would have while the picture was added.
  std::exception_ptr Failure;
};

// Never throws: a failure is carried in the result. Search is storage the
// calling thread reuses from frame to frame.
PreparedFrame PrepareFrame(Bitmap Source, const FrameSettings& Settings, NearestColorSearch& Search,
                           const FrameReduction& Reduce = ReduceForFrame) noexcept;

}  // namespace gif
