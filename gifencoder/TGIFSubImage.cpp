/*
 * Holds one frame: one index byte per pixel, the image descriptor, a local colour map and the
 * extensions. Assign copies palette pictures directly, and it reduces other pictures with the
 * document's settings first. Pixels still in true colour are indexed in order of first appearance.
 * A PreparedFrame can also bring along encoded bytes. SaveToStream writes the extensions, the
 * descriptor and the local map, then either the cached encoding, when it still fits the current
 * settings, or a fresh LZW or RLE encoding.
 */
#include "gifencoder/TGIFSubImage.h"

#include <array>
#include <cstring>
#include <memory>

#include "gifencoder/GIFException.h"
#include "gifencoder/ReducePicture.h"
#include "gifencoder/TGIFDocument.h"
#include "gifencoder/TGIFGraphicControlExtension.h"
#include "gifencoder/TLZWEncoder.h"
#include "gifencoder/TRLEEncoder.h"

namespace gif {

namespace {
constexpr int kMax16 = 65535;
const char* const kConverting = "Converting...";
}  // namespace

TGIFSubImage::TGIFSubImage(TGIFDocument& GIFDocument)
    : TGIFItem(GIFDocument), FColorMap(*this), FExtensions(GIFDocument) {}

// Extensions are freed in the destructor body, while the frame's members still exist, because
// control-block destructors write to this frame's FTransparent and FGCE.
TGIFSubImage::~TGIFSubImage() { FExtensions.Clear(); }

void TGIFSubImage::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
  // Each value must lie in 0..65535, and so must the right and bottom edges; for example, left
  // 65000 with width 600 fails.
  for (const int v : {ALeft, ATop, AWidth, AHeight})
    if (v < 0 || v > kMax16) throw GIFException("Frame bounds exceed 65535 pixels");
  if (ALeft + AWidth > kMax16 || ATop + AHeight > kMax16) throw GIFException("Frame bounds exceed 65535 pixels");

  // Pixels are reallocated and zeroed, and the cached encoding is dropped, only when the size
  // changes; moving a frame keeps its pixels.
  const bool resized = AWidth != Width() || AHeight != Height();
  FImageDescriptor.Left = static_cast<std::uint16_t>(ALeft);
  FImageDescriptor.Top = static_cast<std::uint16_t>(ATop);
  FImageDescriptor.Width = static_cast<std::uint16_t>(AWidth);
  FImageDescriptor.Height = static_cast<std::uint16_t>(AHeight);
  if (resized) {
    FEncoded = EncodedImage();
    FData.clear();
    FData.shrink_to_fit();
    // The product is computed in size_t, so even 65535 x 65535 does not overflow.
    FData.assign(static_cast<std::size_t>(AWidth) * static_cast<std::size_t>(AHeight), 0);
  }

  TGIFDocument& document = *FGIFDocument;
  bool exceeds = false;
  // The screen grows to hold the frame. A warning is given only when the screen already had a
  // nonzero size, so the first frame sets it silently.
  if (document.Width() < ALeft + AWidth) {
    if (document.Width() > 0) {
      Warning(gsWarning, "Image width too small for contained frames");
      exceeds = true;
    }
    document.Header().SetWidth(ALeft + AWidth);
  }
  if (document.Height() < ATop + AHeight) {
    if (document.Height() > 0) {
      Warning(gsWarning, "Image height too small for contained frames");
      exceeds = true;
    }
    document.Header().SetHeight(ATop + AHeight);
  }
  // One summary warning follows either edge warning.
  if (exceeds) Warning(gsWarning, "Image exceeds Logical Screen size");
}

void TGIFSubImage::SetInterlaced(bool Value) {
  if (Value)
    FImageDescriptor.PackedFields |= 0x40;
  else
    FImageDescriptor.PackedFields &= static_cast<std::uint8_t>(~0x40);
}

// An empty local map falls back to the global one. When both are empty, the empty local map is
// returned, so colours added through the result become local colours.
TGIFColorMap& TGIFSubImage::ActiveColorMap() {
  if (FColorMap.Count() > 0) return FColorMap;
  TGIFColorMap& global = FGIFDocument->GlobalColorMap();
  return global.Count() > 0 ? global : FColorMap;
}

const TGIFColorMap& TGIFSubImage::ActiveColorMap() const {
  // Shares the lookup with the non-const overload, which changes nothing.
  return const_cast<TGIFSubImage*>(this)->ActiveColorMap();
}

// An empty frame rejects every coordinate before the bounds are checked.
void TGIFSubImage::CheckPixel(int X, int Y) const {
  if (Empty()) throw GIFException("Image is empty");
  if (X < 0 || Y < 0 || X >= Width() || Y >= Height()) throw GIFException("Invalid pixel coordinates");
}

std::uint8_t TGIFSubImage::PixelAt(int X, int Y) const {
  CheckPixel(X, Y);
  return FData[static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width()) + static_cast<std::size_t>(X)];
}

std::uint8_t* TGIFSubImage::RowStart(int Y) {
  CheckPixel(0, Y);
  // The caller may write pixels through the returned row, so the cached encoding is dropped.
  FEncoded = EncodedImage();
  return FData.data() + static_cast<std::size_t>(Y) * static_cast<std::size_t>(Width());
}

TGIFVersion TGIFSubImage::GetVersion() const {
  // A sorted local map or any extension needs 89a.
  return FColorMap.Optimized() || FExtensions.Count() > 0 ? gv89a : gv87a;
}

void TGIFSubImage::Clear() {
  FExtensions.Clear();
  FColorMap.Clear();
  FData.clear();
  FEncoded = EncodedImage();
  SetHeight(0);
  SetWidth(0);
  // These are reset here as well, since a control block does not have to be in the extension list
  // to set them.
  FTransparent = false;
  FGCE = nullptr;
}

void TGIFSubImage::CheckSourceSize(int AWidth, int AHeight) const {
  // Only the 65535 upper limit is checked here.
  if (AWidth > kMax16 || AHeight > kMax16) throw GIFException("Frame bounds exceed 65535 pixels");
}

void TGIFSubImage::Assign(PreparedFrame&& Prepared) {
  Clear();
  // A zero-sized prepared frame leaves this frame cleared and empty, even when it carries a
  // failure.
  if (Prepared.Width == 0 || Prepared.Height == 0) return;
  CheckSourceSize(Prepared.Width, Prepared.Height);
  SetWidth(Prepared.Width);
  SetHeight(Prepared.Height);
  // A failure recorded during preparation is raised here, after the size has been set.
  if (Prepared.Failure) std::rethrow_exception(Prepared.Failure);
  if (Prepared.Working.Empty()) return;
  ImportPixels(Prepared.Working);
  // Bytes encoded ahead are taken only after the pixels are in, and SaveToStream reuses them only
  // when Fits accepts them.
  FEncoded = std::move(Prepared.Encoded);
}

void TGIFSubImage::Assign(const Bitmap& Source) {
  Clear();
  if (Source.Empty()) return;
  CheckSourceSize(Source.Width(), Source.Height());
  SetWidth(Source.Width());
  SetHeight(Source.Height());

  const int depth = Source.BitsPerPixel();
  // 1-, 4- and 8-bit pictures already have palettes, so they skip reduction.
  if (depth == 1 || depth == 4 || depth == 8) {
    ImportPixels(Source);
    return;
  }
  const TGIFDocument& document = *FGIFDocument;
  const Bitmap working = ReducePicture(Source, document.ColorReduction(), document.DitherMode(), nullptr,
                                       document.ReductionBits(), &FGIFDocument->ReductionSearch());
  // A reduction without colours (no palette, unknown dither mode) leaves
  // the frame at its size with zero pixels and no colour table.
  if (working.Empty()) return;
  ImportPixels(working);
}

void TGIFSubImage::ImportPixels(const Bitmap& Working) {
  // Pixels start at 0, so an import that fails partway leaves defined values behind.
  std::fill(FData.begin(), FData.end(), 0);
  // Every import ends with psEnding: 0 percent on failure, 100 on success.
  FGIFDocument->NotifyProgress(psStarting, 0, kConverting);
  try {
    const int depth = Working.BitsPerPixel();
    if (depth == 1 || depth == 4 || depth == 8) {
      FColorMap.ImportPalette(Working.Palette());
      const auto width = static_cast<std::size_t>(Width());
      for (int y = 0; y < Height(); ++y) {
        // Progress is reported every 32 rows; 100 rows report 0, 32, 64, then 96 percent.
        if (y % 32 == 0) FGIFDocument->NotifyProgress(psRunning, y * 100 / Height(), kConverting);
        const std::uint8_t* in = Working.Row(y);
        std::uint8_t* out = FData.data() + static_cast<std::size_t>(y) * width;
        if (depth == 8) {
          std::memcpy(out, in, width);
        } else if (depth == 4) {
          // Two pixels per byte, high nibble first: byte 0xAB gives 10, then 11.
          for (std::size_t x = 0; x < width; ++x) out[x] = (x & 1) ? (in[x / 2] & 0x0F) : (in[x / 2] >> 4);
        } else {
          // Eight pixels per byte, most significant bit first.
          for (std::size_t x = 0; x < width; ++x) out[x] = (in[x / 8] >> (7 - (x & 7))) & 1;
        }
      }
    } else {
      ImportTrueColor(Working);
    }
  } catch (...) {
    FGIFDocument->NotifyProgress(psEnding, 0, kConverting);
    throw;
  }
  FGIFDocument->NotifyProgress(psEnding, 100, kConverting);
}

void TGIFSubImage::ImportTrueColor(const Bitmap& Working) {
  // Colours get indices in order of first appearance. The eight most recent
  // colours are remembered to save searches in the map.
  struct Recent {
    TColor Color;
    std::uint8_t Index;
  };
  std::array<Recent, 8> recent{};
  int recentCount = 0;
  int recentNext = 0;
  const auto width = static_cast<std::size_t>(Width());
  std::vector<std::uint8_t> row(width * 3);
  for (int y = 0; y < Height(); ++y) {
    if (y % 32 == 0) FGIFDocument->NotifyProgress(psRunning, y * 100 / Height(), kConverting);
    Working.ReadRow24(y, row.data());
    std::uint8_t* out = FData.data() + static_cast<std::size_t>(y) * width;
    for (std::size_t x = 0; x < width; ++x) {
      // Each pixel's three bytes go into TGIFColor in reverse order.
      const TColor color = RGB2Color(TGIFColor{row[3 * x + 2], row[3 * x + 1], row[3 * x]});
      int index = -1;
      // The cache of recent colours is checked first. A miss searches the whole map and adds the
      // colour when it is new.
      for (int k = 0; k < recentCount; ++k)
        if (recent[static_cast<std::size_t>(k)].Color == color) {
          index = recent[static_cast<std::size_t>(k)].Index;
          break;
        }
      if (index < 0) {
        index = FColorMap.IndexOf(color);
        if (index < 0) index = FColorMap.Add(color);
        // Each miss fills the next cache slot in rotation, so the ninth miss overwrites slot 0.
        recent[static_cast<std::size_t>(recentNext)] = Recent{color, static_cast<std::uint8_t>(index)};
        recentNext = (recentNext + 1) % 8;
        if (recentCount < 8) ++recentCount;
      }
      out[x] = static_cast<std::uint8_t>(index);
    }
  }
}

void TGIFSubImage::Prepare() {
  // The map flag 0x80, the sorted flag 0x20 and the size bits are rebuilt from the local map each
  // save, so an empty map clears all three.
  std::uint8_t packed = FImageDescriptor.PackedFields & 0x58;  // interlace and reserved bits stay
  if (FColorMap.Count() > 0) {
    packed |= 0x80;
    if (FColorMap.Optimized()) packed |= 0x20;
    packed |= static_cast<std::uint8_t>((FColorMap.BitsPerPixel() - 1) & 0x07);
  }
  FImageDescriptor.PackedFields = packed;
}

void TGIFSubImage::SaveToStream(ByteSink& Stream) {
  FExtensions.SaveToStream(Stream);
  // A frame without pixels writes only its extensions.
  if (Empty()) return;
  Prepare();
  const TImageDescriptor& d = FImageDescriptor;
  const std::uint8_t descriptor[10] = {d.Separator,
                                       std::uint8_t(d.Left & 0xFF), std::uint8_t(d.Left >> 8),
                                       std::uint8_t(d.Top & 0xFF), std::uint8_t(d.Top >> 8),
                                       std::uint8_t(d.Width & 0xFF), std::uint8_t(d.Width >> 8),
                                       std::uint8_t(d.Height & 0xFF), std::uint8_t(d.Height >> 8),
                                       d.PackedFields};
  Stream.Write(descriptor, sizeof descriptor);
  FColorMap.SaveToStream(Stream);

  int depth;
  int limit;
  // Without a local map, codes are bounded by the document's bits per pixel rather than by the
  // global map's count; for 8 bits the limit is 256.
  if (FColorMap.Count() > 0) {
    depth = FColorMap.BitsPerPixel();
    limit = FColorMap.Count();
  } else {
    depth = FGIFDocument->BitsPerPixel();
    limit = 1 << depth;
  }
  // The cached bytes are reused only when Fits accepts the current depth, limit, compression and
  // interlacing.
  if (FEncoded.Fits(depth, limit, FGIFDocument->Compression(), Interlaced())) {
    Stream.Write(FEncoded.Bytes.data(), FEncoded.Bytes.size());
    return;
  }
  std::unique_ptr<TGIFEncoder> encoder;
  if (FGIFDocument->Compression() == gcRLE)
    encoder = std::make_unique<TRLEEncoder>();
  else
    encoder = std::make_unique<TLZWEncoder>();
  TGIFDocument* document = FGIFDocument;
  // The lambda holds the document pointer, not this frame, and passes encoder warnings to the
  // document's warning event.
  encoder->FOnWarning = [document](TGIFSeverity Severity, const std::string& Message) {
    document->Warning(Severity, Message);
  };
  // The encoder reads FData directly. A pixel at or above the limit throws, leaving the sub-blocks
  // written so far in the stream.
  encoder->Compress(Stream, depth, Width(), Height(), Interlaced(), FData.data(), limit);
}

}  // namespace gif
