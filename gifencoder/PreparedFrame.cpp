#include "gifencoder/PreparedFrame.h"

#include <memory>

#include "gifencoder/MemorySink.h"
#include "gifencoder/ReducePicture.h"
#include "gifencoder/TGIFColorMap.h"
#include "gifencoder/TGIFDocument.h"
#include "gifencoder/TLZWEncoder.h"
#include "gifencoder/TRLEEncoder.h"

namespace gif {

namespace {

constexpr int kMax16 = 65535;

bool Indexed(const Bitmap& Picture) {
  const int depth = Picture.BitsPerPixel();
  return depth == 1 || depth == 4 || depth == 8;
}

// The indices of an indexed picture as a frame holds them: one byte per
// pixel, rows top to bottom.
std::vector<std::uint8_t> FrameIndices(const Bitmap& Picture) {
  const auto width = static_cast<std::size_t>(Picture.Width());
  std::vector<std::uint8_t> indices(width * static_cast<std::size_t>(Picture.Height()));
  for (int y = 0; y < Picture.Height(); ++y) {
    const std::uint8_t* in = Picture.Row(y);
    std::uint8_t* out = indices.data() + static_cast<std::size_t>(y) * width;
    for (std::size_t x = 0; x < width; ++x) {
      switch (Picture.BitsPerPixel()) {
        case 8:
          out[x] = in[x];
          break;
        case 4:
          out[x] = (x & 1) ? (in[x / 2] & 0x0F) : (in[x / 2] >> 4);
          break;
        default:
          out[x] = (in[x / 8] >> (7 - (x & 7))) & 1;
          break;
      }
    }
  }
  return indices;
}

// The image data of a frame made from Working, whose colour table will be
// Working's palette; empty when it cannot be known ahead (no palette) or
// the indices do not fit the palette (saving reports that).
EncodedImage EncodeAhead(const Bitmap& Working, TGIFCompression Compression) {
  const int colors = static_cast<int>(Working.Palette().size());
  if (colors == 0) return {};
  try {
    const int depth = TGIFColorMap::BitsPerPixelFor(colors);
    if (Working.BitsPerPixel() == 8)
      return EncodeImage(Working.Row(0), Working.Width(), Working.Height(), false, depth, colors, Compression);
    const std::vector<std::uint8_t> indices = FrameIndices(Working);
    return EncodeImage(indices.data(), Working.Width(), Working.Height(), false, depth, colors, Compression);
  } catch (...) {
    return {};
  }
}

}  // namespace

FrameSettings FrameSettingsOf(const TGIFDocument& Document) {
  return FrameSettings{Document.ColorReduction(), Document.DitherMode(), Document.ReductionBits(),
                       Document.Compression()};
}

EncodedImage EncodeImage(const std::uint8_t* Pixels, int Width, int Height, bool Interlaced, int BitsPerPixel,
                         int MaxColor, TGIFCompression Compression) {
  std::unique_ptr<TGIFEncoder> encoder;
  if (Compression == gcRLE)
    encoder = std::make_unique<TRLEEncoder>();
  else
    encoder = std::make_unique<TLZWEncoder>();
  MemorySink sink;
  encoder->Compress(sink, BitsPerPixel, Width, Height, Interlaced, Pixels, MaxColor);
  EncodedImage image;
  image.Bytes = sink.Bytes();
  image.BitsPerPixel = BitsPerPixel;
  image.MaxColor = MaxColor;
  image.Compression = Compression;
  image.Interlaced = Interlaced;
  return image;
}

Bitmap ReduceForFrame(const Bitmap& Source, const FrameSettings& Settings, NearestColorSearch& Search) {
  return ReducePicture(Source, Settings.ColorReduction, Settings.DitherMode, nullptr, Settings.ReductionBits, &Search);
}

PreparedFrame PrepareFrame(Bitmap Source, const FrameSettings& Settings, NearestColorSearch& Search,
                           const FrameReduction& Reduce) noexcept {
  PreparedFrame frame;
  frame.Width = Source.Width();
  frame.Height = Source.Height();
  // An empty picture makes an empty frame, one beyond 16 bits is refused
  // before any reduction: nothing to do ahead for either.
  if (Source.Empty() || frame.Width > kMax16 || frame.Height > kMax16) return frame;
  try {
    if (Indexed(Source))
      frame.Working = std::move(Source);
    else
      frame.Working = Reduce(Source, Settings, Search);
  } catch (...) {
    frame.Working = Bitmap();
    frame.Failure = std::current_exception();
    return frame;
  }
  if (!frame.Working.Empty() && Indexed(frame.Working)) frame.Encoded = EncodeAhead(frame.Working, Settings.Compression);
  return frame;
}

}  // namespace gif
